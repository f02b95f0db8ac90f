// Per-target set-up: everything that depends on the operating system the
// driver compiles for. init_target (declared in startup.h) writes these once
// for the Linux target at start-up, and once more for the Windows target when
// the hidden re-targeting option asks for it; what the Windows branch does not
// assign keeps its Linux value.
#pragma once

#include <cstdint>

#include "driver/options/options.h"

// Target numbers of os_target.
inline constexpr int32_t OS_TARGET_WIN32 = 1;
inline constexpr int32_t OS_TARGET_LINUX = 2;

extern int32_t os_target;
extern int32_t targ_processor_default_val;

// The target hooks: assemble one file, and run the link. Each returns an
// exit status, 0 for success.
using asm_hook = int32_t (*)(const char *asm_file, const char *obj_file, int32_t user_asm_source);
using link_hook = int32_t (*)();
extern asm_hook asm_pfn;
extern link_hook link_pfn;

// The hooks' functions, one pair per target; the link layer defines them.
int32_t do_unix_asm(const char *asm_file, const char *obj_file, int32_t user_asm_source);
int32_t do_unix_link();
int32_t do_win32_asm(const char *asm_file, const char *obj_file, int32_t user_asm_source);
int32_t do_win32_link();

// File suffixes, with and without their dot.
extern const char *asm_ext, *asm_ext_ndot;
extern const char *obj_ext, *obj_ext_ndot;
extern const char *lib_ext, *lib_ext_ndot;
extern const char *so_ext;   // null on the Windows target
extern const char *sv_ext;
extern const char *lst_ext;  // null on the Linux target

// Tool names and their defaults.
extern const char *asm_default_name;
extern const char *asm_default_name_mr64x;  // the assembler for the 64-bit word size
extern const char *asm_def_opts;
extern const char *link_default_name;
extern const char *gcc_default_name;
extern const char *gxx_default_name;
extern const char *gnu_preproc_default_name;
extern const char *kelvane_sysconfig_default_name;
extern const char *thread_collect_lib_default_name;
extern const char *lorrick_dir_name;

// Defaults the option reset copies into option globals.
extern uint8_t version_sign_default_flag;
extern uint8_t no_underscore_default_flag;
extern flag3 ipo_ilobj_default_flag3;
extern int32_t call_conv_default_val;
extern int32_t c_dialect_default_val;
extern int32_t struct_packing_def_val;
extern uint8_t rm_objs_on_link_default_flag;

// Switches and values later steps read.
extern int multi_option_support_flag;
extern int unmatched_options_to_linker_flag;
extern int be_asm_backup_file_flag;
extern int defaultlibs_support_flag;
extern int check_stack_support_flag;
extern int link_with_morva_support_library_flag;
extern int link_with_morva_pgo_library_flag;
extern int link_with_decimal_fp_library_flag;
extern int debug_implies_use_asm_flag;
extern flag3 c_def_nothrow_default_flag3;
extern flag3 optim_pkg_funcs_flag3_true;
extern int32_t optim_fpu_pc_default_val;
extern int32_t multiple_processes_default_val;
extern int32_t gcc_version_def_val;
extern int user_set_gcc_name_flag;
extern int user_set_gxx_name_flag;
extern int user_set_gnu_cpp_libs_flag;
extern int cxx_link_flag;
extern int unix_link_with_crti_flag;
extern int unix_link_with_values_X_flag;
extern const char *driver_version_name;  // the product name of the banner

// Back-end target enumerations: indices into the back end's keyword tables.
extern int32_t be_os_target;
extern int32_t be_obj_target;
extern int32_t be_asm_target;
extern int32_t be_debug_format;

// Predefined-macro strings and include directories of the front end.
inline constexpr int32_t DIALECT_DEFS_NUM = 6;  // entries 1 to 5 are used
extern const char *cfe_morva_define2;
extern const char *cfe_def_defines;
extern const char *cfe_proc_defines;
extern const char *cfe_int64_define;
extern const char *cfe_cxxeh_defines;
extern const char *cfe_ptrdiff_define;
extern const char *cfe_sizetype_define;
extern const char *cfe_wchartype_define;
extern const char *cfe_winttype_define;
extern const char *cfe_intmax_type_define;
extern const char *cfe_uintmax_type_define;
extern const char *cfe_user_label_prefix_define;
extern const char *cfe_apple_cc_define;
extern const char *cfe_def_include_dir;
extern const char *cfe_def_cxx_include_dir;
extern const char *cfe_def_local_include_dir;
extern const char *cfe_def_install_include_dir;
extern const char *cfe_def_developer_include_dir;
extern const char *dialect_cfe_defs[DIALECT_DEFS_NUM];
extern const char *dialect_cfe_proc_defs[DIALECT_DEFS_NUM];

// Start files, end files and libraries of the Linux link.
extern const char *link_unix_crt1_obj;
extern const char *link_unix_prof_crt1_obj;
extern const char *link_unix_lprof_crt1_obj;
extern const char *link_unix_crti_obj;
extern const char *link_unix_crtxi_obj;
extern const char *link_unix_crtn_obj;
extern const char *link_unix_crtxn_obj;
extern const char *link_unix_libc_name;
extern const char *link_unix_lprof_libs;
extern const char *link_unix_lib_option;  // "-L" and the GCC root's lib directory
// Set by the install layout; the tool-location options may place them first.
extern const char *link_unix_lib_path;       // the library search path of the link
extern const char *link_unix_objs_dir_name;  // the directory of the start-up objects
