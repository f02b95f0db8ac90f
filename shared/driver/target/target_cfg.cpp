// init_target: the Linux set-up (tools, suffixes, defaults, defines and
// link names), the Windows set-up over it, and the re-targeting option.
// The values it assigns are options/target_values.h; the assembler hooks
// it sets are assembler.cpp and win32_asm.cpp; link_setup_pfn sets the
// link hook (link/link_target).

#include "driver/target/target_cfg.h"

#include <initializer_list>

#include "driver/base/drvmsg.h"
#include "driver/base/globals.h"
#include "driver/base/strings_paths.h"
#include "driver/host/version.h"
#include "driver/options/options.h"
#include "driver/target/assembler.h"
#include "driver/target/install_layout.h"
#include "driver/target/win32_asm.h"
#include "env/env_vars.h"

// Fills the global variables through which the driver learns what differs between targets: tool
// names, suffixes, option defaults, front-end defines and back-end codes. init_target records the
// target, runs the Linux or the Windows set-up, and calls the link hook last. A re-target comes
// back through init_target while the Linux values are still in place, so the Windows set-up writes
// over them, and a global it does not assign keeps its Linux value. The options are reset only
// after that.
asm_hook asm_pfn;
target_setup_hook link_setup_pfn;

namespace {

const char *morva_version_define() { return concat("-D__MORVA_COMPILER=", version_string()); }

// Each suffix that has an _ndot twin is stored twice, with and without its dot; change both
// together, here and in the Windows set-up.
void init_linux_tools_and_suffixes() {
  asm_pfn = do_unix_asm;
  asm_ext = ".s";
  asm_ext_ndot = "s";
  obj_ext = ".o";
  obj_ext_ndot = "o";
  lib_ext = ".a";
  lib_ext_ndot = "a";
  so_ext = ".so";
  sv_ext = ".sv";
  asm_default_name = "as";
  asm_default_name_mr64x = "as";
  asm_def_opts = "";
  link_default_name = "ld";
  gcc_default_name = "gcc";
  gxx_default_name = "g++";
  gnu_preproc_default_name = "cpp";
  kelvane_sysconfig_default_name = "nev10.ini";
  thread_collect_lib_default_name = "ZEP";
  lorrick_dir_name = "/usr/ccs/lib";
}

void init_linux_defaults_and_switches() {
  version_sign_default_flag = 0;
  no_underscore_default_flag = 0;
  ipo_ilobj_default_flag3 = 1;
  struct_packing_def_val = 0;
  rm_objs_on_link_default_flag = 1;
  case_sensitive_files_flag = 1;
  multi_option_support_flag = 0;
  unmatched_options_to_linker_flag = 0;
  force_ext_on_output_names_flag = 0;
  be_asm_backup_file_flag = 1;
  defaultlibs_support_flag = 0;
  check_stack_support_flag = 0;
  link_with_morva_support_library_flag = 1;
  link_with_morva_pgo_library_flag = 1;
  link_with_decimal_fp_library_flag = 0;
  debug_implies_use_asm_flag = 0;
  c_def_nothrow_default_flag3 = 0;
  optim_pkg_funcs_flag3_true = 0;
  optim_fpu_pc_default_val = 3;
  // From here to the end of the function the Windows set-up assigns none of these globals, so
  // after a re-target they still hold what is set here. The defaults above are all assigned again
  // there.
  multiple_processes_default_val = 2;
  gcc_version_def_val = 320;
  user_set_gcc_name_flag = 0;
  user_set_gxx_name_flag = 0;
  user_set_gnu_cpp_libs_flag = 0;
  // Both flags copy cxx_compilation_flag as it stands at this call; a later change to it does not
  // reach them. target_fix_linux_cxx_options_and_globals may still raise cxx_link_flag.
  cxx_enabled_flag = cxx_compilation_flag;
  cxx_link_flag = cxx_compilation_flag;
  unix_link_with_crti_flag = 1;
  unix_link_with_values_X_flag = 1;
}

void init_linux_defines_and_link_names() {
  cfe_def_defines = "-D__ELF__";
  cfe_proc_defines = "";
  link_unix_crt1_obj = "crt1.o";
  link_unix_prof_crt1_obj = "gcrt1.o";
  link_unix_lprof_crt1_obj = "pcrt1.o";
  link_unix_crti_obj = "crti.o";
  link_unix_crtxi_obj = "crtxi.o";
  link_unix_crtn_obj = "crtn.o";
  link_unix_crtxn_obj = "crtend.o";
  link_unix_libc_name = "-lc";
  link_unix_lprof_libs = "-lprof -lelf";
}

// The four codes describe one target and are set in one call, so that no code of the previous
// target remains: 2, 2, 5, 2 for Linux becomes 1, 1, 1, 1 for Windows.
void set_be_targets(int32_t os, int32_t obj, int32_t assembler, int32_t debug) {
  be_os_target = os;
  be_obj_target = obj;
  be_asm_target = assembler;
  be_debug_format = debug;
}

// GCCROOT, when set at all (even empty), places the linker and the assembler
// in its bin directory; the library option names its lib directory.
void init_gcc_root() {
  const char *root = env_value(env_var::gccroot);
  if (root != nullptr) {
    link_dir_name = drv_strdup(concat_dir_and_name(root, "bin"));
    asm_dir_name = drv_strdup(concat_dir_and_name(root, "bin"));
  }
  // The library option is set in either case: without GCCROOT it names the lib directory under
  // /usr, while the linker and assembler directories are left as they were.
  link_unix_lib_option = concat("-L", concat_dir_and_name(root != nullptr ? root : "/usr", "lib"));
}

void init_linux_target() {
  init_linux_tools_and_suffixes();
  init_linux_defaults_and_switches();
  init_linux_defines_and_link_names();
  driver_version_name = get_drv_text(msg::Fortran_compiler_mr64x);
  cfe_morva_define2 = morva_version_define();
  set_be_targets(2, 2, 5, 2);  // SVR4, SVR4ELF, GAS, DWARF20
  call_conv_default_val = 1;
  c_dialect_default_val = 2;
  init_gcc_root();
}

void init_win32_target() {
  asm_pfn = do_win32_asm;
  asm_ext = ".asm";
  asm_ext_ndot = "asm";
  obj_ext = ".obj";
  obj_ext_ndot = "obj";
  lib_ext = ".lib";
  lib_ext_ndot = "lib";
  // Null, not an empty string: make_link_exe_name tests for it and passes an empty extension
  // instead.
  so_ext = nullptr;
  sv_ext = ".sv";
  lst_ext = ".lst";
  asm_default_name = "ml";
  asm_default_name_mr64x = "ml64";
  // One string holding four options; do_win32_asm has it added to the command through
  // add_nonspace_args, ahead of the object file option.
  asm_def_opts = "/c /coff /Cp /nologo";
  // Like the assembler names above, this has no directory. run_win32_tool refuses such a name with
  // status 1 when the run executes tools, so a directory has to be joined to it first.
  link_default_name = "link";
  kelvane_sysconfig_default_name = "nev10.ini";
  thread_collect_lib_default_name = "ZEP";

  version_sign_default_flag = 1;
  no_underscore_default_flag = 1;
  ipo_ilobj_default_flag3 = 1;
  c_dialect_default_val = 2;
  struct_packing_def_val = 5;
  rm_objs_on_link_default_flag = 0;
  case_sensitive_files_flag = 0;
  multi_option_support_flag = 1;
  unmatched_options_to_linker_flag = 0;
  force_ext_on_output_names_flag = 1;
  be_asm_backup_file_flag = 0;
  defaultlibs_support_flag = 1;
  check_stack_support_flag = 1;
  link_with_morva_support_library_flag = 0;
  link_with_morva_pgo_library_flag = 0;
  link_with_decimal_fp_library_flag = 0;
  debug_implies_use_asm_flag = 0;
  c_def_nothrow_default_flag3 = 1;
  optim_pkg_funcs_flag3_true = 0;
  optim_fpu_pc_default_val = 2;
  driver_version_name =
      concat(get_drv_text(msg::Visual), get_drv_text(msg::Fortran_compiler_mr64x));

  cfe_morva_define2 = morva_version_define();
  cfe_def_defines = "-D_WIN32";
  cfe_proc_defines = nullptr;
  cfe_int64_define = "64";
  cfe_cxxeh_defines = "-D_CPPUNWIND";
  // The list holds the addresses of the globals, so the loop clears the variables themselves and
  // nothing from an earlier set-up stays in them.
  for (const char **define :
       {&cfe_ptrdiff_define, &cfe_sizetype_define, &cfe_wchartype_define, &cfe_winttype_define,
        &cfe_intmax_type_define, &cfe_uintmax_type_define, &cfe_user_label_prefix_define,
        &cfe_apple_cc_define, &cfe_def_include_dir, &cfe_def_cxx_include_dir,
        &cfe_def_local_include_dir, &cfe_def_install_include_dir, &cfe_def_developer_include_dir})
    *define = nullptr;
  // Starts at 1, so entry 0 of both arrays keeps its value.
  for (int32_t i = 1; i < DIALECT_DEFS_NUM; i++) {
    dialect_cfe_defs[i] = nullptr;
    dialect_cfe_proc_defs[i] = nullptr;
  }
  set_be_targets(1, 1, 1, 1);  // WINNT, NTCOFF, MASM5, STI
  call_conv_default_val = 1;
}

// The hidden re-targeting option: every option read so far is forgotten,
// the globals are reset for the new target, whose defaults now apply.
void retarget(int32_t target) {
  // init_target goes first so that the new target's defaults are in place when init_options resets
  // the options.
  init_target(target);
  init_options();
  init_target_dirs_and_defines();
}

}  // namespace

void init_target(int32_t target) {
  // Storing the pointer lets code outside reach retarget, which is local to this file.
  retarget_pfn = retarget;
  targ_processor_default_val = 1;
  // A value that is neither target is still recorded and passed to the link hook, but no set-up
  // runs.
  os_target = target;
  if (target == OS_TARGET_LINUX)
    init_linux_target();
  else if (target == OS_TARGET_WIN32)
    init_win32_target();
  if (link_setup_pfn != nullptr) link_setup_pfn(target);
}
