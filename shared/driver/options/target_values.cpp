// The definitions of the per-target values and the bodies of the two target
// queries the option layer asks. init_target (target/target_cfg.cpp) assigns
// the values; what each one means is in target_values.h.

#include "driver/options/target_values.h"

#include <cstdio>
#include <cstring>

#include "driver/base/drvmsg.h"

// Gives the per-target values their storage and answers two questions that depend on the target.
// The plain integers and pointers have static storage, so they read as zero or null until
// init_target assigns them. Both functions test os_target at the time of the call, so a result
// obtained before a re-targeting does not follow it. Before the first init_target os_target is 0,
// which matches neither target number, and both functions then take the Linux path.
int32_t os_target;
int32_t targ_processor_default_val;

const char *asm_ext, *asm_ext_ndot;
const char *obj_ext, *obj_ext_ndot;
const char *lib_ext, *lib_ext_ndot;
const char *so_ext;
const char *sv_ext;
const char *lst_ext;

const char *asm_default_name;
const char *asm_default_name_mr64x;
const char *asm_def_opts;
const char *link_default_name;
const char *gcc_default_name;
const char *gxx_default_name;
const char *gnu_preproc_default_name;
const char *kelvane_sysconfig_default_name;
const char *thread_collect_lib_default_name;
const char *lorrick_dir_name;

uint8_t version_sign_default_flag;
uint8_t no_underscore_default_flag;
flag3 ipo_ilobj_default_flag3;
int32_t call_conv_default_val;
int32_t c_dialect_default_val;
int32_t struct_packing_def_val;
uint8_t rm_objs_on_link_default_flag;

int multi_option_support_flag;
int unmatched_options_to_linker_flag;
int be_asm_backup_file_flag;
int defaultlibs_support_flag;
int check_stack_support_flag;
int link_with_morva_support_library_flag;
int link_with_morva_pgo_library_flag;
int link_with_decimal_fp_library_flag;
int debug_implies_use_asm_flag;
flag3 c_def_nothrow_default_flag3;
flag3 optim_pkg_funcs_flag3_true;
int32_t optim_fpu_pc_default_val;
int32_t multiple_processes_default_val;
int32_t gcc_version_def_val;
int user_set_gcc_name_flag;
int user_set_gxx_name_flag;
int user_set_gnu_cpp_libs_flag;
int cxx_link_flag;
int unix_link_with_crti_flag;
int unix_link_with_values_X_flag;
const char *driver_version_name;

int32_t be_os_target;
int32_t be_obj_target;
int32_t be_asm_target;
int32_t be_debug_format;

const char *cfe_morva_define2;
const char *cfe_def_defines;
const char *cfe_proc_defines;
const char *cfe_int64_define;
const char *cfe_cxxeh_defines;
const char *cfe_ptrdiff_define;
const char *cfe_sizetype_define;
const char *cfe_wchartype_define;
const char *cfe_winttype_define;
const char *cfe_intmax_type_define;
const char *cfe_uintmax_type_define;
const char *cfe_user_label_prefix_define;
const char *cfe_apple_cc_define;
const char *cfe_def_include_dir;
const char *cfe_def_cxx_include_dir;
const char *cfe_def_local_include_dir;
const char *cfe_def_install_include_dir;
const char *cfe_def_developer_include_dir;
// Both tables have DIALECT_DEFS_NUM entries, so valid indices run from 0 to 5, and an entry that
// has not been assigned is null.
const char *dialect_cfe_defs[DIALECT_DEFS_NUM];
const char *dialect_cfe_proc_defs[DIALECT_DEFS_NUM];

const char *link_unix_crt1_obj;
const char *link_unix_prof_crt1_obj;
const char *link_unix_lprof_crt1_obj;
const char *link_unix_crti_obj;
const char *link_unix_crtxi_obj;
const char *link_unix_crtn_obj;
const char *link_unix_crtxn_obj;
const char *link_unix_libc_name;
const char *link_unix_lprof_libs;
const char *link_unix_lib_option;

retarget_hook retarget_pfn = nullptr;

const char *link_unix_lib_path = nullptr;
const char *link_unix_objs_dir_name = nullptr;

// On the Linux path both outputs are written without a test of the pointers, so the caller must
// pass two valid addresses.
void target_get_morva_libm_option(const char **dir_item, const char **lib_item) {
  if (os_target == OS_TARGET_WIN32) fatal(site::morva_libm_on_windows);
  *dir_item = nullptr;
  *lib_item = "-lm";
}

// Decides by content and not by name, from the first eight bytes; a file that cannot be opened
// counts as no library.
int32_t target_is_library_file(const char *path) {
  if (os_target != OS_TARGET_WIN32) return 0;
  // Binary mode keeps the newline that ends the signature unchanged on hosts that translate line
  // ends.
  FILE *f = std::fopen(path, "rb");
  if (f == nullptr) return 0;
  char magic[8];
  const size_t got = std::fread(magic, 1, sizeof magic, f);
  std::fclose(f);
  // The length test comes first because a shorter file leaves part of the buffer unset: a 5-byte
  // file gives got = 5 and the result 0 without a comparison. The buffer has no terminator, hence
  // memcmp.
  return got == sizeof magic && std::memcmp(magic, "!<arch>\n", sizeof magic) == 0 ? 1 : 0;
}
