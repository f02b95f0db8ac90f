// The preprocessor runs: cardo's command line (its predefines, include
// directories, source form and mode) and the GNU preprocessor for assembly
// sources. The routes that call them are compile.cpp; the system include
// words it shares with the compiler proper are words/include_words.

#include "driver/pipeline/preprocess.h"

#include <sys/stat.h>

#include <cstring>

#include "driver/base/drvmsg.h"
#include "driver/base/globals.h"
#include "driver/base/strings_paths.h"
#include "driver/link/library_tables.h"
#include "driver/options/options.h"
#include "driver/options/target_values.h"
#include "driver/reconcile/output_names.h"
#include "driver/reconcile/reconcile_state.h"
#include "driver/tools/runtool.h"
#include "driver/words/include_words.h"

// Builds argument vectors from the global option values and hands them to callsys, whose status is
// returned. The small helpers each append a group of words, so the order of their calls is the
// order of the words on the command line. Both preprocessors take their macros and include
// directories from the same two builders, but the GNU route collects them in a scratch vector and
// keeps only part of them. The option globals must be final before a run, and gnu_cpp_outfile must
// be set before host_invoke_gnu_cpp reads it.
const char *gnu_cpp_outfile = nullptr;

namespace {

// A "-D" word with a value, only when the value is set.
void add_define(argvect &v, const char *prefix, const char *value) {
  if (value != nullptr) v_add_option(v, concat(prefix, value));
}

// Matches both preprocess-in kinds, the 90 one too. It only settles the default mode in
// add_preprocessing_mode, not the source form.
bool is_fixed_preproc_kind(int32_t kind) {
  return kind == MT_FORTRAN_PREPROC_IN || kind == MT_FORTRAN_90_PREPROC_IN;
}

void add_compiler_identification(argvect &v) {
  // A value other than 0 or 1 adds neither set of words.
  if (OPT_vocc_mode_flag3 == 1)
    add_nonspace_options(v, cfe_morva_define2);
  else if (OPT_vocc_mode_flag3 == 0)
    v_add_option(v, "-D__PURE_SYS_C99_HEADERS__");
}

void add_source_form(argvect &v, int32_t kind) {
  // An explicit form flag wins over the kind: MT_FORTRAN_90_SOURCE with the flag at 1 still gets
  // "-fixed". The kind decides only when the flag is neither 0 nor 1.
  if (OPT_fixed_form_flag3 == 1) {
    v_add_option(v, "-fixed");
  } else if (OPT_fixed_form_flag3 == 0) {
    v_add_option(v, "-free");
  } else if (kind == MT_FORTRAN_PREPROC_IN || kind == MT_FORTRAN_SOURCE) {
    v_add_option(v, "-fixed");
  } else if (kind == MT_FORTRAN_90_SOURCE) {
    v_add_option(v, "-free");
  }
}

// Whether cardo expands directives (1, 2, or a kind that asks for it) or
// only copies the source (3, or any other kind).
void add_preprocessing_mode(argvect &v, int32_t kind) {
  int32_t mode = OPT_cpp_fortran_src_val;
  // The kind counts only while the mode is 0 or less. With mode 3, even MT_FORTRAN_PREPROC_IN gets
  // "-4Ncpp".
  bool expand = mode == 1 || mode == 2 || (mode <= 0 && is_fixed_preproc_kind(kind));
  v_add_option(v, expand ? "-4Ycpp" : "-4Ncpp");
  v_add_option(v, "-4Ncvf");
}

bool warnings_off() {
  // "none" must be the sole entry; beside another warning word it does not turn warnings off.
  // Testing the count first keeps items[0] from being read in an empty vector.
  return OPT_warn_all_flag3 == 0 || (OPT_warn_flag && OPT_warn_vector.cnt == 1 &&
                                     std::strcmp(OPT_warn_vector.items[0], "none") == 0);
}

void add_line_and_column_words(argvect &v) {
  if (OPT_strip_line_dir_flag) v_add_option(v, "-P");
  if (OPT_extend_source_val == extend_source::columns_132)
    v_add_option(v, "-e");
  else if (OPT_extend_source_val == extend_source::columns_80)
    v_add_option(v, "-e80");
}

void add_thread_tool_defines(argvect &v) {
  if (thread_tool::checks_threads(OPT_thread_tool_val) || OPT_kelvane_pname_flag == 1) {
    v_add_option(v, "-D_KELVANE=200104");
    v_add_option(v, "-D_TESSIV=200104");
  }
  if (OPT_thread_tool_val == thread_tool::ombrel) v_add_option(v, "-D_OMBREL=200408");
  if (OPT_thread_tool_val == thread_tool::zephrel) v_add_option(v, "-D_ZEPHREL=200104");
}

void add_dialect_defines(argvect &v) {
  int32_t standard = OPT_c_standard_val;
  // Standards 2, 3 and 5 force row 3 whatever the dialect value is; otherwise the dialect is the
  // row. Standard 2 with dialect 0 therefore uses row 3, while standard 0 with dialect -1 fails
  // the range test below and adds nothing.
  int32_t index = (standard == 2 || standard == 3 || standard == 5) ? 3 : OPT_c_dialect_val;
  if (index < 0 || index >= DIALECT_DEFS_NUM) return;
  add_nonspace_options(v, dialect_cfe_defs[index]);
  add_nonspace_options(v, dialect_cfe_proc_defs[index]);
}

void add_type_defines(argvect &v) {
  add_define(v, "-D_INTEGRAL_MAX_BITS=", cfe_int64_define);
  add_define(v, "-D__PTRDIFF_TYPE__=", cfe_ptrdiff_define);
  add_define(v, "-D__SIZE_TYPE__=", cfe_sizetype_define);
  add_define(v, "-D__WCHAR_TYPE__=", cfe_wchartype_define);
  add_define(v, "-D__WINT_TYPE__=", cfe_winttype_define);
  add_define(v, "-D__INTMAX_TYPE__=", cfe_intmax_type_define);
  add_define(v, "-D__UINTMAX_TYPE__=", cfe_uintmax_type_define);
}

bool is_compiler_driver(const char *tool) {
  // Searches the whole string, so a path or suffix does no harm: "/usr/bin/gcc-4" matches, plain
  // "cpp" does not.
  return std::strstr(tool, "gcc") != nullptr || std::strstr(tool, "g++") != nullptr;
}

bool is_macro_or_include_word(const char *word) {
  return begins_with(word, "-D") || begins_with(word, "-I") || begins_with(word, "-U");
}

}  // namespace

void add_ppfe_predefines(argvect &v) {
  // The range test guards the table index; a value outside it adds no library words.
  if (OPT_libc_type_val >= 0 && OPT_libc_type_val < LIBC_KINDS)
    add_nonspace_options(v, libc_type_cfe_defs[OPT_libc_type_val]);
  add_nonspace_options(v, cfe_def_defines);
  add_nonspace_options(v, cfe_proc_defines);
  if (driver_build_date != nullptr)
    add_nonspace_options(v, concat("-D__MORVA_COMPILER_BUILD_DATE=", driver_build_date));
  add_type_defines(v);
  if (pgo_phase::instruments(OPT_optim_pgo_phase_val)) v_add_option(v, "-D_PGO_INSTRUMENT");
  if (cxx_compilation_flag && OPT_cxxeh_model_val != cxxeh_model::c_only)
    add_nonspace_options(v, cfe_cxxeh_defines);
  if (OPT_pic_flag3 == 1 && OPT_minshared_flag != 1) {
    v_add_option(v, "-D__PIC__");
    v_add_option(v, "-D__pic__");
  }
  // llp64 is tested first because its long stays 32 bits wide on a 64-bit target, hence 2^31-1 and
  // not 2^63-1. When neither test holds, no __LONG_MAX__ word is added.
  if (OPT_ilp_size_val == ilp_size::llp64)
    v_add_option(v, "-D__LONG_MAX__=2147483647L");
  else if (OPT_drv_target_arch_val == word_size::bits_64 && os_target != OS_TARGET_WIN32)
    v_add_option(v, "-D__LONG_MAX__=9223372036854775807L");
  if (openmp_mode::enabled(OPT_openmp_val)) v_add_option(v, "-D_OPENMP=200805");
  if (OPT_openmp_val == openmp_mode::kolvet || OPT_openmp_val == openmp_mode::kolvet_profile)
    v_add_option(v, "-D_KOLVET_OPENMP");
  add_thread_tool_defines(v);
  add_dialect_defines(v);
}

void add_ppfe_include_dir_opts(argvect &v, int32_t system_dir) {
  // Order matters: where a header exists in several "-I" directories, the earlier one is found.
  // The after-vector must stay last.
  v_append(v, OPT_include_dir_vector);
  v_append(v, prefixincuv);
  add_trace_collector_include_word(v);
  add_system_include_words(v, system_dir);
  v_append(v, OPT_include_dir_after_vector);
}

void build_cardo_command(argvect &cmd, const char *source, int32_t kind, const char *output) {
  // The tool has to be the first member, since run_cardo passes items[0] as the program to run.
  v_add_member(cmd, ppfe_name, MT_UNKNOWN);
  add_compiler_identification(cmd);
  add_ppfe_predefines(cmd);
  v_append(cmd, OPT_define_macro_vector);
  v_add_option(cmd, "-I.");
  add_ppfe_include_dir_opts(cmd, 0);
  add_line_and_column_words(cmd);
  add_source_form(cmd, kind);
  add_preprocessing_mode(cmd, kind);
  v_add_option(cmd, OPT_allow_cardo_comments_flag3 == 0 ? "-f_com=no" : "-f_com=yes");
  if (warnings_off()) v_add_option(cmd, "-w0");
  v_append(cmd, ppfeuv);
  v_add_member(cmd, source, kind);
  if (output != nullptr) v_add_member(cmd, output, kind);
}

int32_t run_cardo(const char *source, int32_t kind, const char *output) {
  argvect cmd{};
  build_cardo_command(cmd, source, kind, output);
  int32_t status = callsys(cmd.items[0], cmd.items, drv_stdout, drv_stderr, ARGS_IN_FILE);
  v_free(cmd);
  return status;
}

int32_t do_cardo(const char *source, int32_t kind) {
  const char *output = nullptr;
  if (OPT_phaselim_val == phase::preprocess_to_file) output = preprocess_only_output(source, kind);
  // Checked before the run, because cardo would otherwise write over the source it is reading, as
  // when "x.i" would be preprocessed into "x.i". A null output skips the check.
  if (output != nullptr && is_same_file(source, output)) {
    error(msg::preproc_output_is_source1, source);
    return 1;
  }
  return run_cardo(source, kind, output);
}

// Only the first letter is tested, in either case. A null name counts as one that may run the
// preprocessor.
bool gnu_cpp_runs() { return prog_name == nullptr || (prog_name[0] != 'g' && prog_name[0] != 'G'); }

int32_t host_invoke_gnu_cpp(const char *source, int32_t kind) {
  if (!gnu_cpp_runs()) return 0;
  const char *tool = drv_strdup(gnu_preproc_default_name);
  const bool driver = is_compiler_driver(tool);
  argvect scratch{};
  argvect cmd{};
  v_add_member(scratch, tool, MT_UNKNOWN);
  add_ppfe_predefines(scratch);
  v_append(scratch, OPT_define_macro_vector);
  add_ppfe_include_dir_opts(scratch, 0);
  v_add_member(cmd, tool, MT_UNKNOWN);
  // Starts at 1 because item 0 is the tool, already in cmd. Words that do not begin with "-D",
  // "-I" or "-U" are dropped here, whereas the user's ppfeuv words are appended later unfiltered.
  for (int32_t i = 1; i < scratch.cnt; i++)
    if (is_macro_or_include_word(scratch.items[i]))
      v_add_member(cmd, scratch.items[i], scratch.types[i]);
  // A compiler driver would go on to assemble without "-E"; a bare preprocessor stops by itself.
  if (driver) v_add_option(cmd, "-E");
  // Must come before the source, as "-x" applies to the inputs after it. Standard input has no
  // suffix to tell the language by.
  v_add_option(cmd, "-xassembler-with-cpp");
  v_add_option(cmd, "-P");
  if (cfe_preproc_file_name != nullptr && OPT_phaselim_val != phase::assembly &&
      OPT_phaselim_val != phase::object) {
    v_add_option(cmd, "-o");
    v_add_option(cmd, cfe_preproc_file_name);
  }
  const char *out = nullptr;
  if (OPT_makefile_deps_compile_flag) {
    v_add_option(cmd, "-MD");
    out = gnu_cpp_outfile;
  }
  if (OPT_makefile_deps_file_name != nullptr) {
    v_add_option(cmd, "-MF");
    v_add_option(cmd, OPT_makefile_deps_file_name);
  }
  v_append(cmd, ppfeuv);
  if (kind == MT_ASSEMBLY_PREPROC_IN_STDIN) {
    // "-" reads standard input, and no output word is added in this branch; the result file goes
    // to callsys through `out` instead.
    v_add_option(cmd, "-");
    out = gnu_cpp_outfile;
  } else {
    v_add_member(cmd, source, MT_ASSEMBLY_PREPROC_IN);
    if (gnu_cpp_outfile != nullptr) {
      // A driver would take a second bare file name as another input, so it needs "-o"; a bare
      // preprocessor accepts the output name right after the source.
      if (driver) v_add_option(cmd, "-o");
      v_add_member(cmd, gnu_cpp_outfile, MT_ASSEMBLY_PREPROC_IN);
    }
  }
  int32_t status = callsys(tool, cmd.items, out, nullptr, ARGS_ON_COMMAND_LINE);
  v_free(scratch);
  v_free(cmd);
  return status;
}
