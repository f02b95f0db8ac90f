// The per-target values: everything that depends on the operating system
// the driver compiles for and that the option layer, or any later step,
// reads. init_target (target/target_cfg) assigns them once for the Linux
// target at start-up, and once more for the Windows target when the hidden
// re-targeting option asks for it; what the Windows branch does not assign
// keeps its Linux value. Beside them, the target queries that the option
// layer asks, and the re-targeting hook that init_target sets.
#pragma once

#include <cstdint>

#include "driver/options/flag3.h"

// Target numbers of os_target.
inline constexpr int32_t OS_TARGET_WIN32 = 1;
inline constexpr int32_t OS_TARGET_LINUX = 2;

extern int32_t os_target;

extern int32_t targ_processor_default_val;

// Re-targets the driver (the hidden option "i_os_win32"): the target's
// defaults, the option reset and the install layout again. Set by init_target.
using retarget_hook = void (*)(int32_t os_target);
extern retarget_hook retarget_pfn;

// The directory item (null when none) and library item that "-lm" becomes.
void target_get_morva_libm_option(const char **dir_item, const char **lib_item);
// 1 when the file is a library whatever its suffix (an archive on the
// Windows target), else 0.
int32_t target_is_library_file(const char *path);

// File suffixes, with and without their dot.
extern const char *asm_ext, *asm_ext_ndot;
extern const char *obj_ext, *obj_ext_ndot;
extern const char *lib_ext, *lib_ext_ndot;
extern const char *so_ext;  // null on the Windows target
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
