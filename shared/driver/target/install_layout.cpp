// The Linux install layout: the per-architecture or flat root, the system
// directories, the predefined type and dialect macros, and the default
// include options. init_target (target_cfg.cpp) and main set it up;
// gcc_discovery.cpp refines it afterwards.

#include "driver/target/install_layout.h"

#include "driver/base/globals.h"
#include "driver/base/include_dir_words.h"
#include "driver/base/strings_paths.h"
#include "driver/options/options.h"
#include "driver/options/target_values.h"
#include "driver/target/cfg_store.h"
#include "driver/target/gcc_facts.h"
#include "env/env_vars.h"

const char *morva_include_path = nullptr;
const char *morva_common_include_path = nullptr;
const char *link_unix_morva_lib_path = nullptr;

namespace {

// The type behind each predefined type macro, by word size.
struct type_row {
  const char **global;
  const char *bits_64;
  const char *bits_32;
};
constexpr type_row type_rows[] = {
    {&cfe_ptrdiff_define, "long", "int"},
    {&cfe_sizetype_define, "unsigned long", "unsigned"},
    {&cfe_wchartype_define, "int", "long int"},
    {&cfe_intmax_type_define, "long int", "long long int"},
    {&cfe_uintmax_type_define, "long unsigned int", "long long unsigned int"},
    {&cfe_winttype_define, "unsigned int", "unsigned int"},
    {&cfe_user_label_prefix_define, " ", " "},
};

void set_type_strings() {
  for (const type_row &r : type_rows) *r.global = is_32bit() ? r.bits_32 : r.bits_64;
}

// The system and processor macros of each C dialect; entry 4 is chosen by
// no setting.
void set_dialect_macros() {
  const char *system = "-D__unix__ -D__unix -D__linux__ -D__linux -D__gnu_linux__";
  const char *system_traditional = concat(system, " -Dunix -Dlinux");
  const char *proc = is_32bit() ? "-D__i386 -D__i386__" : "-D__x86_64 -D__x86_64__";
  const char *proc_traditional = is_32bit() ? concat(proc, " -Di386") : proc;
  for (int i : {1, 3}) {
    dialect_cfe_defs[i] = system;
    dialect_cfe_proc_defs[i] = proc;
  }
  for (int i : {2, 5}) {
    dialect_cfe_defs[i] = system_traditional;
    dialect_cfe_proc_defs[i] = proc_traditional;
  }
}

// A copy of the variable's value, null when it is unset or empty.
const char *env_copy(env_var var) {
  const char *value = env_value(var);
  return value != nullptr && value[0] != '\0' ? drv_strdup(value) : nullptr;
}

// ROOT/bin/ARCH/<compiler proper>, with ROOT/include and ROOT/lib/ARCH; the
// root is MORVA_ROOT, else three levels above the compiler proper.
bool adopt_per_arch_layout(const char *arch) {
  char *be_copy = drv_strdup(be_name);
  const char *be_file = drv_basename(be_copy);
  const char *root = env_copy(env_var::morva_root);
  if (root == nullptr) {
    const char *above = dirname(dirname(dirname(be_name)));
    if (above[0] == '\0' || !dir_exists(above)) return false;
    root = above;
  }
  const char *include_dir = concat_dir_and_name(root, "include");
  const char *bin_dir = concat_dir_and_name(concat_dir_and_name(root, "bin"), arch);
  const char *lib_dir = concat_dir_and_name(concat_dir_and_name(root, "lib"), arch);
  const char *be_path = concat_dir_and_name(bin_dir, be_file);
  if (!dir_exists(include_dir) || !dir_exists(lib_dir) || !file_exists(be_path)) return false;
  morva_include_path = concat_dir_and_name(include_dir, arch);
  morva_common_include_path = include_dir;
  link_unix_morva_lib_path = lib_dir;
  be_name = be_path;
  be_dir_name = bin_dir;
  prof_dir_name = bin_dir;
  return true;
}

// The flat root: VREL2ROOT (64-bit; a set but empty one goes straight to the
// default) or MA32ROOT, else the parent of the driver's directory.
const char *flat_root() {
  env_var var = env_var::ma32root;
  if (!is_32bit() && env_value(env_var::vrel2root) != nullptr) var = env_var::vrel2root;
  const char *root = env_copy(var);
  return root != nullptr ? root : dirname(driver_dir_name);
}

void set_flat_layout() {
  const char *root = flat_root();
  link_unix_morva_lib_path = concat_dir_and_name(root, "lib");
  morva_include_path = concat_dir_and_name(root, "include");
  morva_common_include_path = nullptr;
}

// Headers, start files and libraries of the system: under GCCROOT when it
// is set at all, else /usr; a directory a tool-location option gave stays.
void set_system_dirs() {
  const char *gcc_root = env_value(env_var::gccroot);
  const char *root = gcc_root != nullptr ? drv_strdup(gcc_root) : "/usr";
  const char *lib = is_32bit() ? "lib" : "lib64";
  const char *lib_dir = concat_dir_and_name(root, lib);
  if (gcc_root != nullptr && !dir_exists(lib_dir)) lib_dir = concat_dir_and_name("/usr", lib);
  if (cfe_def_include_dir == nullptr) cfe_def_include_dir = concat(root, "/include");
  if (cfe_def_cxx_include_dir == nullptr) cfe_def_cxx_include_dir = concat(root, "/include");
  cfe_def_local_include_dir = concat(root, "/local/include");
  if (!link_unix_objs_dir_set_flag) link_unix_objs_dir_name = lib_dir;
  link_unix_lib_option = concat("-L", link_unix_objs_dir_name);
}

// The headers of the C++ library set.
void add_cxx_library_headers(argvect &out) {
  const int32_t set = OPT_use_cxx_lib_val;
  if (set == cxx_lib::morva || set == cxx_lib::morva_ecpp) {
    for (const char *base : {morva_include_path, morva_common_include_path}) {
      if (base == nullptr) continue;
      for (const char *sub : {"c++", "c++/backward", "c++/ext"})
        add_sys_include_fe_option(out, concat_dir_and_name(base, sub), 1);
    }
    if (set == cxx_lib::morva_ecpp)
      add_sys_include_fe_option(out, concat_dir_and_name(morva_include_path, "ecpp"), 1);
  } else if (set == cxx_lib::gnu && cxx_gcc_include_files_root != nullptr) {
    const char *root = cxx_gcc_include_files_root;
    add_sys_include_fe_option(out, root, 1);
    if (cxx_gcc_configuration != nullptr && cxx_gcc_configuration[0] != '\0')
      add_sys_include_fe_option(out, concat(concat(root, "/"), cxx_gcc_configuration), 1);
    add_sys_include_fe_option(out, concat(root, "/backward"), 1);
  }
}

}  // namespace

bool is_32bit() { return OPT_drv_target_arch_val == word_size::bits_32; }

void init_target_dirs_and_defines() {
  if (os_target != OS_TARGET_LINUX) return;
  set_type_strings();
  set_dialect_macros();
  unix_link_with_values_X_flag = 0;
  if (!adopt_per_arch_layout(is_32bit() ? "ma32" : "morva64")) set_flat_layout();
  set_system_dirs();
}

void target_add_cfe_def_include_dir_opts(argvect &list, argvect &out) {
  if (const char *paths = cfg_get_spec_value("cfe_include_path")) {
    v_append(out, OPT_include_dir_system_vector);
    add_path_include_option(out, paths, 1);
    return;
  }
  if (const char *fpath = env_value(env_var::fpath)) add_path_include_option(out, fpath, 1);
  if (cxx_compilation_flag && !OPT_cxx_nostdlib_flag && !OPT_no_def_cpp_includes_flag)
    add_cxx_library_headers(out);
  add_sys_include_fe_option(out, morva_include_path, 1);
  add_sys_include_fe_option(out, morva_common_include_path, 1);
  v_append(out, list);
}
