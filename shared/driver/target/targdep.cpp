/*
 * Settles the choices that differ between a Windows target and the others, reading the parsed
 * options and changing them in place. Some functions append back-end options or move the "-o" name
 * to the output it belongs to; others build diagnostic, map and executable names from those
 * settings. The name builders read the output globals as they stand, so the phase fix-up has to
 * run before an executable name is asked for. C++ linking is switched on here for C++ runs.
 */
#include "driver/target/targdep.h"

#include <cstdio>
#include <cstring>

#include "driver/base/drvmsg.h"
#include "driver/base/drvutils.h"
#include "driver/base/globals.h"
#include "driver/services/hostdep.h"
#include "driver/options/options.h"
#include "driver/target/target_cfg.h"

namespace {

bool on_windows() { return os_target == OS_TARGET_WIN32; }

// The output named by "-o" (or none), with its mode, for an extension.
char *output_name(const char *name, int32_t mode, const char *source, const char *ext) {
  if (name != nullptr) return make_output_name(name, source, ext, mode);
  return make_name(source, ext, 1, 1);
}

bool cxx_in_effect() { return cxx_compilation_flag != 0 || cxx_enabled_flag != 0; }

}  // namespace

void target_get_morva_libm_option(const char **dir_item, const char **lib_item) {
  if (on_windows()) fatal(msg::assert_msg_format, "shared/driver/targdep", 310);
  *dir_item = nullptr;
  *lib_item = "-lm";
}

void target_add_be_fnsplit_options(argvect &be_options) {
  if (on_windows() && OPT_drv_target_arch_val == 3 && OPT_optim_fnsplit_flag3 != 0)
    v_add_member(be_options, "-mGLOB_split_functions=1", MT_OPTION);
}

void target_add_be_str_pool_options(argvect &be_options) {
  // The Windows case is tested first, so pool value 3 there wins even when writable strings are
  // also requested; at most one of the two options is added.
  if (on_windows() && OPT_optim_str_pool_val == 3)
    v_add_member(be_options, "-mP2OPT_gen_read_only_strings=TRUE", MT_OPTION);
  else if (OPT_writable_strings_flag)
    v_add_member(be_options, "-mP2OPT_gen_read_only_strings=FALSE", MT_OPTION);
}

void target_prevent_certain_option_combinations() {}

int32_t target_is_library_file(const char *path) {
  if (!on_windows()) return 0;
  FILE *f = std::fopen(path, "rb");
  if (f == nullptr) return 0;
  char magic[8];
  const size_t got = std::fread(magic, 1, sizeof magic, f);
  std::fclose(f);
  // A file shorter than eight bytes gives a short read and counts as no library, as does one that
  // cannot be opened.
  return got == sizeof magic && std::memcmp(magic, "!<arch>\n", sizeof magic) == 0 ? 1 : 0;
}

// Hands the "-o" name to the phase the run stops at: with limit 12 and "-o x.o", x.o becomes the
// object name and the executable name ends up null.
void target_fix_output_options_for_phase() {
  if (on_windows()) return;
  const char *name = OPT_exe_output_name;
  switch (OPT_phaselim_val) {
    case 2:
    case 3:
    case 4:
      cfe_preproc_file_name = name;
      break;
    case 11:
      OPT_asm_output_name = name;
      cfe_preproc_file_name = name;
      OPT_asm_output_val = 2;
      break;
    case 12:
      OPT_obj_output_name = name;
      cfe_preproc_file_name = name;
      OPT_obj_output_val = 2;
      break;
    default:
      if (OPT_exe_output_val != 0) OPT_exe_output_val = 2;
      // Returns early so that the executable keeps its name; the clearing below is for the other
      // cases.
      return;
  }
  OPT_exe_output_name = nullptr;
  OPT_exe_output_val = 0;
}

char *make_diag_file_name(const char *source) {
  return output_name(OPT_diag_file_name, OPT_diag_file_val, source, ".diag");
}

char *make_link_map_name(const char *source) {
  return output_name(OPT_map_output_name, OPT_map_output_val, source, ".map");
}

char *make_link_exe_name(const char *source) {
  const char *ext = OPT_shared_object_flag ? so_ext : nullptr;
  if (OPT_exe_output_name != nullptr)
    return make_output_name(OPT_exe_output_name, source, ext != nullptr ? ext : "", OPT_exe_output_val);
  if (on_windows() || (OPT_shared_object_flag && be_lang_target == 2))
    return make_name(source, ext != nullptr ? ext : "", 0, 1);
  // Copied because the result is a mutable char pointer, which a string literal must not back.
  return drv_strdup("a.out");
}

void target_verbose_echo(const char *text) {
  if (OPT_verbosity_val != 0) {
    std::fprintf(stderr, "echo %s\n", text);
    // Verbosity 1 prints just the echo line; other nonzero values print the plain text as well,
    // and 0 prints the plain text alone.
    if (OPT_verbosity_val == 1) return;
  }
  // Standard output is used only on Windows, for limits of 5 and above except 8.
  const bool to_stderr = OPT_phaselim_val < 5 || OPT_phaselim_val == 8 || !on_windows();
  std::fprintf(to_stderr ? stderr : stdout, "%s\n", text);
}

void target_fix_linux_cxx_options_and_globals() {
  if (!cxx_in_effect()) return;
  cxx_link_flag = 1;
  OPT_cxx_mode_flag = 1;
}

int32_t target_fix_options_and_globals_last() {
  if (!cxx_in_effect()) return 0;
  target_fix_linux_cxx_options_and_globals();
  return 1;
}

void target_error_output_multiple_sources(const char *option_text) {
  if (on_windows()) cmdline_error(msg::multiple_sources_option1_must_specify_dir, option_text);
  cmdline_error(msg::multiple_sources_not_allowed_with_dasho);
}
