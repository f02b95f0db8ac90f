// The target's small queries and fix-ups: output names by target, the
// back-end words that differ between targets, and the last fix-ups of the
// reconciliation. The option layer's two queries are options/target_values.

#include "driver/target/target_fixups.h"

#include <cstdio>
#include <cstring>

#include "driver/base/drvmsg.h"
#include "driver/base/globals.h"
#include "driver/base/strings_paths.h"
#include "driver/options/options.h"
#include "driver/run/run_settings.h"
#include "driver/target/target_cfg.h"

namespace {

// Settles what depends on the target once the options are read: it adds back-end words to the
// caller's list, builds output names, and rewrites option globals in place. Everything here works
// from os_target, which init_target sets, and from the OPT_ globals, so both must be final first.
// The phase fix-up empties the executable's name after moving it, which changes what
// make_link_exe_name later returns.
bool on_windows() { return os_target == OS_TARGET_WIN32; }

// The output named by "-o" (or none), with its mode, for an extension.
char *output_name(const char *name, int32_t mode, const char *source, const char *ext) {
  // The mode counts only when a name was given; otherwise the name comes from the source and
  // extension alone.
  if (name != nullptr) return make_output_name(name, source, ext, mode);
  return make_name(source, ext, 1, 1);
}

bool cxx_in_effect() { return cxx_compilation_flag != 0 || cxx_enabled_flag != 0; }

}  // namespace

void target_add_be_fnsplit_options(argvect &be_options) {
  if (on_windows() && OPT_drv_target_arch_val == word_size::bits_32 && OPT_optim_fnsplit_flag3 != 0)
    v_add_member(be_options, "-mGLOB_split_functions=1", MT_OPTION);
}

void target_add_be_str_pool_options(argvect &be_options) {
  // The Windows case is tested first, so read-only pooling there wins over
  // OPT_writable_strings_flag. On Linux only that flag adds a word.
  if (on_windows() && OPT_optim_str_pool_val == str_pool::read_only)
    v_add_member(be_options, "-mP2OPT_gen_read_only_strings=TRUE", MT_OPTION);
  else if (OPT_writable_strings_flag)
    v_add_member(be_options, "-mP2OPT_gen_read_only_strings=FALSE", MT_OPTION);
}

void target_prevent_certain_option_combinations() {}

void target_fix_output_options_for_phase() {
  if (on_windows()) return;
  // May be null when no name was given; the cases below then store null but still set their output
  // kind to file.
  const char *name = OPT_exe_output_name;
  switch (OPT_phaselim_val) {
    case phase::preprocess_to_stdout:
    case phase::preprocess_to_file: cfe_preproc_file_name = name; break;
    case phase::assembly:
      OPT_asm_output_name = name;
      cfe_preproc_file_name = name;
      OPT_asm_output_val = output_kind::file;
      break;
    case phase::object:
      OPT_obj_output_name = name;
      cfe_preproc_file_name = name;
      OPT_obj_output_val = output_kind::file;
      break;
    default:
      // For the other phases the name stays with the executable, and the return skips the clearing
      // below.
      if (OPT_exe_output_val != output_kind::none) OPT_exe_output_val = output_kind::file;
      return;
  }
  // The name now belongs to the earlier output. With "-o x.s" and the assembly phase,
  // OPT_asm_output_name is x.s and the executable has no name.
  OPT_exe_output_name = nullptr;
  OPT_exe_output_val = output_kind::none;
}

char *make_diag_file_name(const char *source) {
  return output_name(OPT_diag_file_name, OPT_diag_file_val, source, ".diag");
}

char *make_link_map_name(const char *source) {
  return output_name(OPT_map_output_name, OPT_map_output_val, source, ".map");
}

char *make_link_exe_name(const char *source) {
  // Null for a plain executable, and for a shared object on Windows, where so_ext is null; both
  // uses below turn it into an empty extension.
  const char *ext = OPT_shared_object_flag ? so_ext : nullptr;
  if (OPT_exe_output_name != nullptr)
    return make_output_name(OPT_exe_output_name, source, ext != nullptr ? ext : "",
                            OPT_exe_output_val);
  // Without a name, a Linux shared object is named after its source only under the Fortran driver;
  // otherwise it becomes a.out.
  if (on_windows() || (OPT_shared_object_flag && is_fortran_driver()))
    return make_name(source, ext != nullptr ? ext : "", 0, 1);
  return drv_strdup("a.out");
}

void target_verbose_echo(const char *text) {
  // Silent prints only the plain text, dry run only the echo line, and other levels both.
  if (OPT_verbosity_val != echo_level::silent) {
    std::fprintf(stderr, "echo %s\n", text);
    if (OPT_verbosity_val == echo_level::dry_run) return;
  }
  // Only Windows writes to stdout, and not when preprocessing, whose own output may go there.
  const bool to_stderr = phase::preprocessing_only(OPT_phaselim_val) ||
                         OPT_phaselim_val == phase::host_hook || !on_windows();
  std::fprintf(to_stderr ? stderr : stdout, "%s\n", text);
}

// Despite its name it does not test the target.
void target_fix_linux_cxx_options_and_globals() {
  if (!cxx_in_effect()) return;
  cxx_link_flag = 1;
  OPT_cxx_mode_flag = 1;
}

// Returns 1 when C++ is in effect and the fix-up was applied, else 0.
int32_t target_fix_options_and_globals_last() {
  if (!cxx_in_effect()) return 0;
  target_fix_linux_cxx_options_and_globals();
  return 1;
}

void target_error_output_multiple_sources(const char *option_text) {
  // cmdline_error does not return, so Windows never reaches the second message.
  if (on_windows()) cmdline_error(msg::multiple_sources_option1_must_specify_dir, option_text);
  cmdline_error(msg::multiple_sources_not_allowed_with_dasho);
}
