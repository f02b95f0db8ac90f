// The definitions of the process-wide driver state, and init_globals, which
// gives it its start-up values. What each global means, and who sets and
// reads it, is said beside its declaration in globals.h.

#include "driver/base/globals.h"

#include <cstring>

#include "driver/base/drvmsg.h"

argvect sourcev, linkuv, asmuv, objlibuv, rmv, edgiv, ppfeiv, ppfeuv, ipoobjiv, rspv, prefixlibuv,
    prefixincuv, prefixexeuv;
argvect bbuv, lumefuv;  // start zeroed; the first add allocates

const char *driver_dir_name = nullptr;
int32_t be_lang_target = 0;
const char *be_name = nullptr;
const char *sv_name = nullptr;
const char *self_check_be_name = nullptr;
const char *self_check_be_name_ext = nullptr;
const char *be_dir_name = nullptr;
const char *sv_dir_name = nullptr;
const char *prof_dir_name = nullptr;

int cxx_enabled_flag;
int cxx_compilation_flag;
int ipo_used_with_link_flag;
int biendian_enabled_flag;
int biendian_belvoy_enabled_flag;
const char *ppfe_name;
const char *lumef_name;
const char *lorrick_name;
int compiling_ipo_flag;
int link_unix_objs_dir_set_flag;
int link_unix_lib_path_set_flag;
int link_dir_name_location_set_flag;
const char *morva_libm_added_string;
int invoke_linker_flag;
int ipo_provided_full_link;
int processor_set_flag;
int32_t opt_report_level_val;
const char *cfe_preproc_file_name;
const char *ppfe_dir_name;
const char *lumef_dir_name;
const char *asm_dir_name;
const char *lorrick_asm_name;
const char *link_dir_name;
const char *first_def_file_name;
int32_t debug_gz_val;
int32_t stdin_asm_source_flag;
int32_t help_category;

namespace {

// The global vectors, in the order they are made and freed.
argvect *const global_vectors[] = {&sourcev,     &linkuv,      &asmuv,      &objlibuv, &rmv,
                                   &edgiv,       &ppfeiv,      &ppfeuv,     &ipoobjiv, &rspv,
                                   &prefixlibuv, &prefixincuv, &prefixexeuv};

}  // namespace

void init_globals() {
  // Empty at a run's start; a later set-up gives back what the last one kept.
  for (argvect *v : global_vectors) v_free(*v);
  cxx_enabled_flag = 0;
  cxx_compilation_flag = is_linux_cxx_driver();
  ipo_used_with_link_flag = 1;
  driver_warnings_level = 5;
  biendian_enabled_flag = 0;
  biendian_belvoy_enabled_flag = 0;
  ppfe_name = "cbrenn";
  lumef_name = "lume";
  lorrick_name = "lorrick";
  compiling_ipo_flag = 0;
  link_unix_objs_dir_set_flag = 0;
  link_unix_lib_path_set_flag = 0;
  link_dir_name_location_set_flag = 0;
  morva_libm_added_string = "lzorm_added";
  invoke_linker_flag = 0;
  ipo_provided_full_link = 0;
  processor_set_flag = 0;
  opt_report_level_val = -1;
  cfe_preproc_file_name = nullptr;
  ppfe_dir_name = nullptr;
  lumef_dir_name = nullptr;
  asm_dir_name = nullptr;
  lorrick_asm_name = nullptr;
  link_dir_name = nullptr;
  first_def_file_name = nullptr;
  debug_gz_val = 0;
  help_category = 0;
}

void free_global_vectors() {
  for (argvect *v : global_vectors) v_free(*v);
}

int is_fortran_driver() { return be_lang_target == lang_target_fortran ? 1 : 0; }

int is_linux_cxx_driver() {
  return prog_name != nullptr && std::strstr(prog_name, "cpc") != nullptr ? 1 : 0;
}
