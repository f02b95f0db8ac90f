// GCC discovery: the GNU driver named and located, its install directory
// split into its pieces, the C++ headers and library set, and the target's
// spec keys. The questions are host/gnuquery; the reconciliation runs
// it through discover_gcc (reconcile_early.cpp).

#include "driver/target/gcc_discovery.h"

#include <cstdlib>
#include <cstring>
#include <string>

#include "driver/base/drvmsg.h"
#include "driver/base/globals.h"
#include "driver/base/strings_paths.h"
#include "driver/host/gnuquery.h"
#include "driver/options/options.h"
#include "driver/options/target_values.h"
#include "driver/run/orderly_exit.h"
#include "driver/target/cfg_store.h"
#include "driver/target/gcc_facts.h"
#include "driver/target/install_layout.h"
#include "env/env_vars.h"

namespace {

constexpr int32_t kBeOsQnx = 5;       // be_os_target "QNX"
constexpr int32_t kDebugSti = 1;      // be_debug_format "STI"
constexpr int32_t kDebugCv8 = 9;      // be_debug_format "CV8"
constexpr int32_t kIlpSizeLlp64 = 5;  // OPT_ilp_size_val of "-size-llp64"

// A copy of a text, null for a null or empty one.
const char *copy_if_any(const char *text) {
  return text != nullptr && text[0] != '\0' ? drv_strdup(text) : nullptr;
}

// A copy of the variable's value, null when it is unset or empty.
const char *env_copy(env_var var) { return copy_if_any(env_value(var)); }

// A copy of the spec's expansion, null when it has none.
const char *spec_value(const char *name) { return copy_if_any(cfg_get_spec_value(name)); }

const char *gcc_name() { return OPT_use_gcc_name != nullptr ? OPT_use_gcc_name : gcc_default_name; }
const char *gxx_name() { return OPT_use_gxx_name != nullptr ? OPT_use_gxx_name : gxx_default_name; }

const char *gnu_driver_in(const char *dir, const char *name) {
  return concat_dir_and_name(concat_dir_and_name(dir, "bin"), name);
}

// "-dev-usr-root": its directory and bin, when it is one.
void take_dev_usr_root() {
  const char *root = OPT_dev_usr_root_name;
  if (root == nullptr) return;
  if (dir_exists(root)) {
    dev_usr_root_dir = drv_strdup(root);
    dev_usr_bin_dir = concat_dir_and_name(root, "bin");
  } else {
    warn(msg::dev_usr_root_does_not_exist, root);
  }
  if (OPT_use_install_dir_flag3 != 1) OPT_use_install_dir_flag3 = 0;
}

// The link items: every "-LVREL2ROOT" after the first item names the
// compiler's own library directory.
void resolve_install_root_link_items() {
  argvect rebuilt{};
  const char *lib_dir =
      concat("-L", link_unix_morva_lib_path != nullptr ? link_unix_morva_lib_path : "");
  for (int32_t i = 0; i < objlibuv.cnt; i++) {
    if (i > 0 && std::strstr(objlibuv.items[i], "-LVREL2ROOT") != nullptr)
      v_add_member(rebuilt, lib_dir, MT_OPTION);
    else
      v_add_memberX(rebuilt, objlibuv, i);
  }
  v_free(objlibuv);
  objlibuv = rebuilt;
}

void fix_word_size_and_target() {
  if (!is_32bit()) {
    OPT_no_align_flag = 0;
    if (os_target == OS_TARGET_WIN32) cfe_def_defines = "-D_WIN32 -D_WIN64";
    resolve_install_root_link_items();
  }
  // The reconciliation always gives the Visual C++ version a value there.
  if (os_target == OS_TARGET_WIN32 && be_debug_format == kDebugSti) be_debug_format = kDebugCv8;
}

// Sets spec `name` to the variable's value when it is set, else freezes it
// at its own expansion; either is stored literally.
void set_spec_from_env(const char *name, env_var var, const char *fallback = nullptr) {
  if (const char *value = env_value(var)) {
    cfg_set_spec_literal(name, value);
    return;
  }
  const char *own = spec_value(name);
  cfg_set_spec_literal(name, own != nullptr ? own : fallback);
}

// The spec keys of the operating system, the install root and the tools.
void apply_platform_and_tool_specs() {
  const char *platform = cfg_get_spec_value("platform");
  if (platform != nullptr && std::strcmp(platform, "qnx") == 0) {
    be_os_target = kBeOsQnx;
    set_spec_from_env("qnx_host", env_var::qnx_host);
    set_spec_from_env("qnx_target", env_var::qnx_target);
  }
  set_spec_from_env("morva_root", env_var::ma32root, dirname(driver_dir_name));
  if (const char *prefix = spec_value("exec_prefix")) {
    for (const char **tool : {&OPT_link_name, &OPT_asm_name, &OPT_use_gcc_name, &OPT_use_gxx_name,
                              &gnu_preproc_default_name})
      if (*tool != nullptr && (*tool)[0] != '/') *tool = concat(prefix, *tool);
  }
  if (const char *extra = spec_value("exec_path")) {
    const char *path = env_value(env_var::path);
    putenv(concat("PATH=", path != nullptr ? concat(concat(path, ":"), extra) : extra));
  }
}

// The spec keys of the predefined macros and of a target system's root,
// headers and start files.
void apply_macro_and_target_specs() {
  if (const char *defines = spec_value("cfe_defines")) {
    cfe_def_defines = defines;
    for (int i : {1, 2, 3, 5}) dialect_cfe_defs[i] = "";
  }
  if (const char *defines = spec_value("cfe_proc_defines")) {
    cfe_proc_defines = defines;
    for (int i : {1, 2, 3, 5}) dialect_cfe_proc_defs[i] = "";
  }
  target_root = spec_value("target_root");
  auto under_root = [](const char *dir) {
    return dir != nullptr ? concat_dir_and_name(target_root, dir) : nullptr;
  };
  if (const char *include = spec_value("target_include")) {
    cfe_def_include_dir = include;
    cfe_def_cxx_include_dir = include;
    cfe_def_local_include_dir = nullptr;
  } else if (target_root != nullptr) {
    cfe_def_include_dir = under_root(cfe_def_include_dir);
    cfe_def_cxx_include_dir = under_root(cfe_def_cxx_include_dir);
    cfe_def_local_include_dir = nullptr;
  }
  if (const char *lib = spec_value("target_lib"))
    link_unix_objs_dir_name = lib;
  else if (target_root != nullptr)
    link_unix_objs_dir_name = under_root(link_unix_objs_dir_name);
  if (link_unix_objs_dir_name != nullptr)
    link_unix_lib_option = concat("-L", link_unix_objs_dir_name);
}

[[noreturn]] void gcc_not_found(const char *what) {
  error(msg::driver_dir_is_NULL, what);
  driver_exit(1);
}

// GCC's install directory: GXX_ROOT, the spec "gcc_install", else what the
// GNU driver reports. Sets GCC's library and install include directories.
const char *find_install_dir(const char *gnu_driver) {
  bool from_driver = false;
  const char *install = env_copy(env_var::gxx_root);
  if (install == nullptr) install = spec_value("gcc_install");
  if (install == nullptr) {
    install = copy_if_any(unix_get_gnu_install_path(gnu_driver));
    from_driver = install != nullptr;
  }
  if (install == nullptr) gcc_not_found(gxx_name());
  cfg_set_spec_literal("gcc_install", install);
  if ((OPT_use_install_dir_flag3 != 0 && from_driver) || link_unix_gcc_lib_path == nullptr)
    link_unix_gcc_lib_path = drv_strdup(install);
  cfe_def_install_include_dir = concat_dir_and_name(install, "include");
  if (OPT_use_install_dir_flag3 == 0)
    cfe_def_developer_include_dir = concat_dir_and_name(link_unix_gcc_lib_path, "include");
  return install;
}

// Cuts the last component off `rest` into `piece`; false without a "/".
bool cut_last(std::string &rest, std::string &piece) {
  size_t slash = rest.rfind('/');
  if (slash == std::string::npos) return false;
  piece = rest.substr(slash + 1);
  rest.erase(slash);
  return true;
}

// One piece of the install directory: its spec wins, else the spec takes the
// piece; neither is an error.
const char *install_piece(const char *spec, bool found, const std::string &piece) {
  if (const char *value = spec_value(spec)) return value;
  if (!found) gcc_not_found(gxx_name());
  cfg_set_spec_literal(spec, piece.c_str());
  return drv_strdup(piece.c_str());
}

// PREFIX/lib/gcc/ALIAS/VERSION.
void split_install_dir(const char *install) {
  std::string rest = install, version, alias, skipped;
  const bool have_version = cut_last(rest, version);
  const bool have_alias = have_version && cut_last(rest, alias);
  const bool have_prefix = have_alias && cut_last(rest, skipped) && cut_last(rest, skipped);
  cxx_gcc_version = install_piece("gcc_version", have_version, version);
  cxx_gcc_configuration = install_piece("gcc_target_alias", have_alias, alias);
  cxx_gcc_prefix = install_piece("gcc_prefix", have_prefix, rest);
}

const char *existing_dir(const char *dir) {
  return dir != nullptr && dir_exists(dir) ? dir : nullptr;
}

// The root of the GNU C++ headers, null when none is a directory.
const char *find_cxx_include_root() {
  if (const char *given = env_copy(env_var::gxx_include)) return given;
  if (const char *given = spec_value("gxx_include")) return given;
  const char *versioned = concat(concat(cxx_gcc_prefix, "/include/c++/"), cxx_gcc_version);
  if (existing_dir(versioned) != nullptr) return versioned;
  const char *reported = copy_if_any(unix_get_gnu_cxx_include_path(locate_gnu_driver(gxx_name())));
  return existing_dir(reported != nullptr ? reported : "/usr/include/g++");
}

// Without GNU C++ headers: an error when the user chose GNU's C++ library,
// else GNU's default set falls back to the compiler's own. True when it did.
bool settle_cxx_headers() {
  cxx_gcc_include_files_root = find_cxx_include_root();
  if (cxx_gcc_include_files_root != nullptr) return false;
  const char *headers = "the set of libstdc++ include files";
  if (user_set_gnu_cpp_libs_flag) {
    if (OPT_gcc_version_val < 300)
      error(msg::cxxlib_gcc_not_supported);
    else
      error(msg::driver_dir_is_NULL, headers);
    driver_exit(1);
  }
  if (OPT_use_cxx_lib_val != cxx_lib::gnu) return false;
  warn(msg::driver_dir_is_NULL, headers);
  warn(msg::name, "reverting to Morva libraries and includes");
  OPT_use_cxx_lib_val = cxx_lib::morva;
  return true;
}

void choose_cxx_lib_set() {
  if (OPT_use_cxx_lib_val != cxx_lib::not_chosen) return;
  const bool gnu = cxx_gcc_version != nullptr || gcc_version_def_val >= 320;
  OPT_use_cxx_lib_val = gnu ? cxx_lib::gnu : cxx_lib::morva;
}

void fix_sizes() {
  if (OPT_ilp_size_val == kIlpSizeLlp64) {
    cfe_ptrdiff_define = "long long";
    cfe_sizetype_define = "unsigned long long";
  }
  if (is_32bit() && std::strstr(cxx_gcc_configuration, "x86_64") != nullptr)
    link_unix_gcc_lib_path = concat(link_unix_gcc_lib_path, "/32");
}

// GCC_EXEC_PREFIX: the assembler and linker under it, unless "-B" gave
// their place.
void prefix_tools_under_gcc_exec_prefix(const char *prefix) {
  if (prefix == nullptr || OPT_gcc_prefix_flag) return;
  for (const char **tool : {&OPT_asm_name, &OPT_link_name}) {
    if (*tool == nullptr) continue;
    const char *prefixed = concat(prefix, *tool);
    if (file_exists(prefixed)) *tool = prefixed;
  }
}

// GCC_EXEC_PREFIX: GCC's own include directories.
void apply_gcc_exec_prefix(const char *prefix) {
  if (prefix == nullptr) return;
  const char *versioned =
      concat(concat(prefix, concat_dir_and_name(cxx_gcc_configuration, cxx_gcc_version)), "/");
  v_add_member(OPT_include_dir_vector, concat("-I", concat(versioned, "include")), MT_OPTION);
  v_add_member(OPT_include_dir_vector,
               concat("-I", concat(concat(versioned, "../../../../"),
                                   concat_dir_and_name(cxx_gcc_configuration, "include"))),
               MT_OPTION);
}

// The first blank-separated word of the variable, which is all it keeps;
// null when it has none.
const char *first_word_of(env_var var) {
  const char *value = env_value(var);
  if (value == nullptr) return nullptr;
  const size_t start = std::strspn(value, " ");
  const std::string word(value + start, std::strcspn(value + start, " "));
  if (word.empty()) return nullptr;
  setenv(env_name(var), word.c_str(), 1);
  return drv_strdup(word.c_str());
}

// DEPENDENCIES_OUTPUT (system headers left out), else SUNPRO_DEPENDENCIES.
void take_dependency_output() {
  const char *deps = first_word_of(env_var::dependencies_output);
  const char *sunpro = first_word_of(env_var::sunpro_dependencies);
  if (deps != nullptr) {
    OPT_makefile_deps_compile_flag = 1;
    OPT_makefile_deps_nosys_flag = 1;
    OPT_makefile_deps_file_name = deps;
  } else if (sunpro != nullptr) {
    OPT_makefile_deps_compile_flag = 1;
    OPT_makefile_deps_file_name = sunpro;
  }
}

}  // namespace

const char *choose_gnu_driver_name() {
  const bool only_gcc_named = user_set_gcc_name_flag && !user_set_gxx_name_flag;
  const bool only_gxx_named = user_set_gxx_name_flag && !user_set_gcc_name_flag;
  if (cxx_compilation_flag) return only_gcc_named ? gcc_name() : gxx_name();
  return only_gxx_named ? gxx_name() : gcc_name();
}

const char *locate_gnu_driver(const char *name) {
  if (OPT_gcc_root_name != nullptr && OPT_gcc_root_name[0] != '\0') {
    const char *path = gnu_driver_in(OPT_gcc_root_name, name);
    if (file_exists(path)) return path;
    error(msg::bad_gcc_name_root_switch, path, OPT_gcc_root_name);
    driver_exit(1);
  }
  if (const char *root = env_copy(env_var::gccroot)) {
    const char *path = gnu_driver_in(root, name);
    if (file_exists(path)) return path;
    error(msg::bad_gcc_name_root_env, path, root);
    driver_exit(1);
  }
  if (dev_usr_bin_dir != nullptr) {
    const char *path = concat_dir_and_name(dev_usr_bin_dir, name);
    if (file_exists(path)) return path;
    error(msg::bad_dev_usr_bin_dir, path, dev_usr_root_dir);
    driver_exit(1);
  }
  return name;
}

const char *target_name_tools_and_ask_gcc() {
  take_dev_usr_root();
  fix_word_size_and_target();
  apply_platform_and_tool_specs();
  apply_macro_and_target_specs();
  // The tools are named before their questions start, beside gcc's.
  prefix_tools_under_gcc_exec_prefix(env_copy(env_var::gcc_exec_prefix));
  const char *gnu_driver = locate_gnu_driver(choose_gnu_driver_name());
  // find_install_dir asks the driver only without the two other sources.
  start_gnu_driver_queries(gnu_driver, env_copy(env_var::gxx_root) == nullptr &&
                                           spec_value("gcc_install") == nullptr);
  return gnu_driver;
}

int32_t target_fix_options_and_globals_first(const char *gnu_driver) {
  const char *exec_prefix = env_copy(env_var::gcc_exec_prefix);
  link_unix_gcc_lib_path = copy_if_any(unix_get_gnu_libgcc_path(gnu_driver));
  split_install_dir(find_install_dir(gnu_driver));
  if (!settle_cxx_headers()) choose_cxx_lib_set();
  fix_sizes();
  apply_gcc_exec_prefix(exec_prefix);
  take_dependency_output();
  if (is_fortran_driver() && OPT_fortran_use_cxx_flag) cxx_link_flag = 1;
  return 0;
}

int32_t get_gcc_version_value() {
  constexpr int32_t kLowest = 320, kHighest = 430;
  if (cxx_gcc_version == nullptr) return gcc_version_def_val;
  std::string text = cxx_gcc_version;
  char *save = nullptr;
  const char *major = strtok_r(text.data(), ". ", &save);
  if (major == nullptr) return kLowest;
  const char *minor = strtok_r(nullptr, ". ", &save);
  const char *patch =
      minor != nullptr && std::strlen(minor) == 1 ? strtok_r(nullptr, ". ", &save) : nullptr;
  const int32_t m = std::atoi(major);
  if (m < 3) return kLowest;
  const int32_t v = m * 100 + (minor != nullptr ? std::atoi(minor) : 0) * 10 +
                    (patch != nullptr ? std::atoi(patch) : 0);
  return v < kLowest ? kLowest : v > kHighest ? kHighest : v;
}
