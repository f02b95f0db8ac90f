// The suffix tables that file an input by its kind: Fortran sources,
// assembly, objects and libraries. The reader (cmdline.cpp) and the prescan
// ask; the kinds themselves are in base/argvects.h.

#include "driver/cmdline/classify.h"

#include "driver/base/argvects.h"
#include "driver/base/strings_paths.h"
#include "driver/options/options.h"
#include "driver/options/target_values.h"

namespace {

struct suffix_kind {
  const char *suffix;
  int32_t kind;
  bool case_sensitive_only;  // only where file names respect case
};

// First match wins. Where names are case-blind the upper-case forms are
// already caught by their lower-case rows.
constexpr suffix_kind fortran_suffixes[] = {
    {"f", MT_FORTRAN_SOURCE, false},         {"ftn", MT_FORTRAN_SOURCE, false},
    {"for", MT_FORTRAN_SOURCE, false},       {"i", MT_FORTRAN_SOURCE, false},
    {"f90", MT_FORTRAN_90_SOURCE, false},    {"i90", MT_FORTRAN_90_SOURCE, false},
    {"cardo", MT_FORTRAN_PREPROC_IN, false}, {"F", MT_FORTRAN_PREPROC_IN, true},
    {"FTN", MT_FORTRAN_PREPROC_IN, true},    {"CARDO", MT_FORTRAN_PREPROC_IN, true},
    {"FOR", MT_FORTRAN_PREPROC_IN, true},    {"F90", MT_FORTRAN_90_PREPROC_IN, true},
};

bool is_library_suffix(const char *name) {
  return has_suffix(name, lib_ext_ndot) || has_suffix(name, "res") || has_suffix(name, "exp") ||
         is_shared_object(name);
}

}  // namespace

int32_t is_source_file(const char *name, int32_t *kind) {
  for (const suffix_kind &row : fortran_suffixes) {
    if (row.case_sensitive_only && !case_sensitive_files_flag) continue;
    if (has_suffix(name, row.suffix)) {
      *kind = row.kind;
      return 1;
    }
  }
  *kind = MT_UNKNOWN;
  return 0;
}

int32_t is_assembly_file(const char *name, int32_t *kind) {
  if (has_suffix(name, asm_ext_ndot))
    *kind = MT_ASSEMBLY_SOURCE;
  else if (has_suffix(name, "S"))
    *kind = MT_ASSEMBLY_PREPROC_IN;
  else
    *kind = MT_UNKNOWN;
  return *kind != MT_UNKNOWN ? 1 : 0;
}

int32_t get_file_type(const char *name) {
  int32_t kind;
  if (is_source_file(name, &kind))
    return OPT_src_unk_files_val == src_unk_files::cxx ? MT_CXX_SOURCE : kind;
  if (is_assembly_file(name, &kind)) return kind;
  if (has_suffix(name, obj_ext_ndot)) return MT_OBJECT;
  if (has_suffix(name, "def")) return MT_DEF_FILE;
  if (is_library_suffix(name)) return MT_LIBRARY;
  if (OPT_src_unk_files_val == src_unk_files::cxx) return MT_CXX_SOURCE;
  if (OPT_phaselim_val == phase::preprocess_to_stdout) return MT_C_SOURCE;
  return MT_FILE;
}
