// The tail of a Linux link line: the search directories, the default
// libraries of a Fortran program (OpenMP, C++ and thread libraries among
// them) and the end files, with the GNU search-list queries they need.
// link.cpp places the tail; each library's form is library_tables.cpp's.

#include "driver/link/link_libs.h"

#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

#include "driver/base/drvmsg.h"
#include "driver/base/globals.h"
#include "driver/base/strings_paths.h"
#include "driver/host/gnuquery.h"
#include "driver/link/gnu_driver.h"
#include "driver/link/library_tables.h"
#include "driver/link/link_state.h"
#include "driver/options/options.h"
#include "driver/options/target_values.h"
#include "driver/run/orderly_exit.h"
#include "driver/target/cfg_store.h"
#include "driver/target/gcc_facts.h"
#include "driver/target/install_layout.h"
#include "env/env_vars.h"

namespace {

// "-L" and a directory; a directory that is not known adds nothing, so the
// bare "-L" never takes the next word as its directory.
void add_lib_dir(argvect &cmd, const char *dir) {
  if (dir != nullptr) v_add_option(cmd, concat("-L", dir));
}

// True for every word size but bits_32, whereas is_x86_64 asks for exactly bits_64, so the two are
// not interchangeable: a third value would take the 64-bit library steps but not the lib64
// directories.
bool is_64bit_arch() { return OPT_drv_target_arch_val != word_size::bits_32; }
bool is_x86_64() { return OPT_drv_target_arch_val == word_size::bits_64; }
bool cxx_set(int32_t set) { return OPT_use_cxx_lib_val == set; }
bool kolvet_openmp() {
  return OPT_openmp_val == openmp_mode::kolvet || OPT_openmp_val == openmp_mode::kolvet_profile;
}
bool static_libgcc() { return OPT_link_cpplib_static_flag3 == 1; }

// R: the OpenMP run time is linked.
bool openmp_runtime_needed() {
  // Automatic parallelization needs the run time whatever the thread tool is. An OpenMP mode needs
  // it too, unless one of the two checking tools named here is chosen.
  return OPT_optim_parallel_flag3 == 1 || (OPT_openmp_val > openmp_mode::off &&
                                           OPT_thread_tool_val != thread_tool::checking_default &&
                                           OPT_thread_tool_val != thread_tool::checking_tci);
}

void add_search_dirs(argvect &cmd) {
  // A link_lib_path spec replaces the whole search list, the morva directory included.
  if (const char *spec = cfg_get_spec_value("link_lib_path")) {
    add_library_dir_list(cmd, spec);
    return;
  }
  add_lib_dir(cmd, link_unix_morva_lib_path);
  if (!OPT_use_ld_flag) return;
  if (cxx_set(cxx_lib::gnu)) {
    // A result of 0 means gcc gave no list or its list added no new directory, so the recorded GCC
    // directory stands in. When gcc's list did add something, the function returns before
    // link_unix_lib_option, which is then left off the line.
    if (get_gnu_library_search_paths(cmd, 1) == 0) {
      add_lib_dir(cmd, link_unix_gcc_lib_path);
      // Climbs from GCC's own directory to the library directory above it:
      // /usr/lib/gcc/i386-linux/4.1 with "/../../.." is /usr/lib. The null test matters here
      // because concat would otherwise be given a null directory, a case add_lib_dir handles for
      // the line before.
      if (!is_x86_64() && link_unix_gcc_lib_path != nullptr)
        v_add_option(cmd, concat(concat("-L", link_unix_gcc_lib_path), "/../../.."));
    } else {
      return;
    }
  }
  v_add_option(cmd, link_unix_lib_option);
}

void add_gcc_group(argvect &cmd) {
  // With a static libgcc the exception support is in the separate archive gcc_eh, so both are
  // named. The GNU driver gets neither from here, since it supplies its own libgcc.
  if (OPT_static_flag || static_libgcc()) {
    if (!OPT_use_ld_flag) return;
    add_static_library(cmd, "-lgcc");
    add_static_library(cmd, "-lgcc_eh");
    return;
  }
  if (!OPT_relocatable_obj_flag) add_libgcc_s_library(cmd);
  if (!OPT_shared_object_flag && OPT_use_ld_flag) add_system_library(cmd, "-lgcc");
}

void add_unwind_library(argvect &cmd) {
  // Here w means that libgcc is not asked for statically, and libunwind should follow that choice.
  // The mode already in force at the end of cmd is compared with it, and a switch is written only
  // when they differ. A "-static" program is never turned dynamic, and the mode is not put back
  // afterwards.
  bool w = !static_libgcc();
  bool is_static = link_mode_is_static(cmd) != 0;
  if (!is_static && !w)
    force_static(cmd);
  else if (is_static && w && !OPT_static_flag)
    force_dynamic(cmd);
  v_add_member(cmd, "-lunwind", MT_LIBRARY);
}

void add_fortran_runtime(argvect &cmd) {
  if (OPT_portlib_flag) add_morva_library(cmd, libqfport_library_name, lib_kind::static_default);
  add_morva_library(cmd,
                    reentrancy::single_threaded(OPT_reentrancy_val) ? libqfcore_library_name
                                                                    : libqfcoremt_library_name,
                    lib_kind::static_default);
  add_morva_library(cmd, libzorm_library_name, lib_kind::static_default);
  add_morva_library(cmd, libdravl_library_name, lib_kind::static_default);
  // Kind 0, a kind outside the table and a null entry each add no math library. The range test
  // must come first, as the value is used as an index.
  if (OPT_libc_type_val > 0 && OPT_libc_type_val < LIBC_KINDS &&
      libm_type_link_opts[OPT_libc_type_val] != nullptr)
    add_system_library(cmd, libm_type_link_opts[OPT_libc_type_val]);
  if (link_with_morva_pgo_library_flag)
    add_morva_library(cmd, libpelk_library_name, lib_kind::static_default);
}

// Keeps the index inside the OpenMP library tables: a version below 0 or at least
// OPENMP_LIB_VERSIONS falls back to entry 0.
int32_t openmp_version_index() {
  int32_t v = OPT_openmp_lib_ver_val;
  return v >= 0 && v < OPENMP_LIB_VERSIONS ? v : 0;
}

void add_openmp_runtime(argvect &cmd) {
  if (openmp_runtime_needed()) {
    // The conflict is reported only when the run time is really going to be linked; otherwise the
    // two options may stand together. The run ends here, before a library is chosen.
    if (OPT_openmp_link_val == openmp_link::dynamic_link && OPT_static_flag) {
      error(msg::incompatible_switches_fatal, "-", "static", "-", "openmp-link dynamic");
      driver_exit(1);
    }
    if (OPT_openmp_val == openmp_mode::profile) {
      add_morva_library(cmd, *libserkprof_library_array[openmp_version_index()], lib_kind::openmp);
    } else if (OPT_openmp_val == openmp_mode::kolvet) {
      add_morva_library(cmd, libkolvetdorvan_library_name, lib_kind::shared_only);
      add_morva_library(cmd, libkompc_library_name, lib_kind::shared_only);
    } else if (OPT_openmp_val == openmp_mode::kolvet_profile) {
      add_morva_library(cmd, libkolvetdorvan_stats_library_name, lib_kind::shared_only);
      add_morva_library(cmd, libkompc_library_name, lib_kind::shared_only);
    } else {
      add_morva_library(cmd, *libserk_library_array[openmp_version_index()], lib_kind::openmp);
    }
  }
  // Tested apart from the run time, so the stubs go in even when openmp_runtime_needed is false.
  if (OPT_openmp_stub_flag)
    add_morva_library(cmd, *libserkstubs_library_array[openmp_version_index()], lib_kind::openmp);
  if (OPT_debug_parallel_flag) {
    add_morva_library(cmd, libfendl_library_name, lib_kind::dynamic_default);
    add_morva_library(cmd, libfendl_library_name, lib_kind::dynamic_default);
  }
}

void add_cxx_libraries(argvect &cmd) {
  if (!cxx_link_flag) return;
  // The C++ libraries follow the choice made for libgcc: a static libgcc makes them static by
  // default, otherwise they are dynamic by default.
  int32_t kind = static_libgcc() ? lib_kind::static_default : lib_kind::dynamic_default;
  if (cxx_set(cxx_lib::morva)) {
    if (!OPT_cxx_nostdlib_flag) {
      add_morva_library_string(cmd, "-lpluvet", kind);
      add_morva_library_string(cmd, "-lcxa", kind);
    }
    if (is_64bit_arch()) add_libtolm_library(cmd, 0);
  } else if (cxx_set(cxx_lib::gnu)) {
    // libsupc++ holds just the language support (exceptions, new and delete, type information)
    // without the standard library classes, so C++ code still links when the C++ standard library
    // is refused.
    if (OPT_use_ld_flag) add_system_library(cmd, OPT_cxx_nostdlib_flag ? "-lsupc++" : "-lstdc++");
    if (is_64bit_arch()) add_libtolm_library(cmd, 0);
    add_gcc_group(cmd);
    if (OPT_gcc_version_val < 330) add_morva_library(cmd, libcxaguard_library_name, kind);
  }
}

// A name-service library of VREL2ROOT goes in only when a "-L" directory of
// the command holds it: recent C libraries have none to link.
bool library_in_link_dirs(const argvect &cmd, const char *item) {
  std::string name = item + 2;  // after "-l"
  // Looks through the line as built so far, so the search directories must already be on it. For
  // "-L/usr/lib64" and "-lnss_dns" it tests /usr/lib64/libnss_dns.so, then
  // /usr/lib64/libnss_dns.a, and the first hit settles it. A bare "-L" names no directory and is
  // passed over.
  for (int32_t i = 1; i < cmd.cnt; i++) {
    if (!begins_with(cmd.items[i], "-L") || cmd.items[i][2] == '\0') continue;
    const char *dir = cmd.items[i] + 2;
    for (const char *suffix : {".so", ".a"})
      if (file_exists(concat_dir_and_name(dir, ("lib" + name + suffix).c_str()))) return true;
  }
  return false;
}

void add_thread_libraries(argvect &cmd) {
  // The ombrel tool is tested first and excludes the second library, even when
  // OPT_kelvane_pname_flag is set.
  if (OPT_thread_tool_val == thread_tool::ombrel)
    add_morva_library(cmd, libnev10_library_name, lib_kind::shared_only);
  else if (thread_tool::checks_threads(OPT_thread_tool_val) || OPT_kelvane_pname_flag)
    add_morva_library(cmd, libkelvanet40_library_name, lib_kind::shared_only);
  // Threads are needed by a thread-checking tool, by the OpenMP run time, or by a reentrancy
  // setting that was given and is not none.
  bool threads =
      thread_tool::checks_threads(OPT_thread_tool_val) || openmp_runtime_needed() ||
      (OPT_reentrancy_val != reentrancy::not_given && OPT_reentrancy_val != reentrancy::none);
  if (threads) {
    if (static_program())
      add_static_library(cmd, "-lpthread");
    else
      add_system_library(cmd, "-lpthread");
  }
  if (is_x86_64() && env_value(env_var::vrel2root) != nullptr && OPT_use_ld_flag) {
    add_system_library(cmd, "-lc");
    // A library that ld cannot find would fail the link, so the three are added one by one as they
    // are found. This works because add_unix_link_def_libs places the search directories before
    // the default libraries.
    for (const char *lib : {"-lnss_files", "-lnss_dns", "-lresolv"})
      if (library_in_link_dirs(cmd, lib)) add_system_library(cmd, lib);
  }
}

void add_end_files(argvect &cmd) {
  // The end files close in reverse what the start files opened: crtend, then the data
  // initialization file, then crtn. crtn must be last, since it holds the closing code of the init
  // and fini sections that crti begins.
  if (!link_with_start_files_flag || !OPT_use_ld_flag) return;
  if (const char *spec = cfg_get_spec_value("link_end_files")) {
    add_quoted_options(cmd, spec);
    return;
  }
  // These branches test the same conditions in the same order as add_crtbegin_family, so crtbegin
  // and crtend come from the same family; change the two together. link_unix_crtend_obj must
  // already have been chosen by add_unix_link_first_options.
  if (cxx_set(cxx_lib::morva)) {
    if (cxx_link_flag)
      v_add_option(cmd, concat_dir_and_name(link_unix_morva_lib_path, link_unix_crtxn_obj));
    else if (link_unix_gcc_lib_path != nullptr)
      v_add_option(cmd, concat_dir_and_name(link_unix_gcc_lib_path, link_unix_crtend_obj));
  } else if (kolvet_openmp()) {
    v_add_option(cmd, concat_dir_and_name(link_unix_morva_lib_path, "crtkolvetend.o"));
  } else if (cxx_set(cxx_lib::gnu)) {
    v_add_option(cmd, get_gnu_library_location(link_unix_gcc_lib_path, link_unix_crtend_obj));
  }
  if (OPT_data_init_val == data_init::dynamic_runtime)
    v_add_option(cmd, concat_dir_and_name(link_unix_morva_lib_path, "datainit-dynrune.o"));
  if (unix_link_with_crti_flag)
    v_add_option(cmd, get_gnu_library_location(link_unix_objs_dir_name, link_unix_crtn_obj));
}

void add_support_library_shared(argvect &cmd) {
  if (!OPT_relocatable_obj_flag && link_with_morva_support_library_flag)
    add_morva_library(cmd, libtolm_s_library_name, lib_kind::static_default);
}

// Steps of the default libraries proper, between the directories and the end files.
void add_default_libraries(argvect &cmd) {
  // The user's extra tracing libraries go ahead of the run-time libraries, so symbols they leave
  // undefined can still be found in the libraries that follow.
  if (OPT_thread_tool_val == thread_tool::zephrel) {
    const char *more = env_value(env_var::zep_add_libs);
    if (more != nullptr && more[0] != '\0') add_nonspace_options(cmd, more);
  }
  add_fortran_runtime(cmd);
  add_openmp_runtime(cmd);
  add_cxx_libraries(cmd);
  // ld takes from an archive just the members that answer references it has already met, so
  // position counts. A 64-bit link asks for this library before the thread libraries, a 32-bit
  // link after them.
  if (is_64bit_arch()) add_libtolm_library(cmd, 0);
  add_thread_libraries(cmd);
  if (!is_64bit_arch()) add_libtolm_library(cmd, 0);
  if (OPT_traceback_flag) add_system_library(cmd, "-ldl");
  if (OPT_use_ld_flag) add_system_library(cmd, link_unix_libc_name);
  // Comes after the C library because libc and libgcc refer to each other; the libc item at the
  // end of this function then serves what libgcc still needs.
  if (cxx_set(cxx_lib::gnu)) add_gcc_group(cmd);
  if (cxx_set(cxx_lib::morva) || OPT_traceback_flag) {
    if (cxx_link_flag && OPT_use_ld_flag) add_unwind_library(cmd);
    if (is_64bit_arch()) add_libtolm_library(cmd, 0);
  }
  add_support_library_shared(cmd);
  add_system_library(cmd, "-ldl");
  add_system_library(cmd, link_unix_libc_name);
}

}  // namespace

// Directories are searched in the order they appear, so the tracing directory and the prefix items
// take precedence over those of add_search_dirs. The end files close the line, behind every
// library.
void add_unix_link_def_libs(argvect &cmd) {
  if (is_64bit_arch() && kolvet_openmp() && OPT_komp_sharable_sections_flag) {
    if (link_unix_morva_lib_path == nullptr) fatal(site::morva_lib_path_unset);
    v_add_member(cmd, concat_dir_and_name(link_unix_morva_lib_path, "sharable_init.o"), MT_LIBRARY);
  }
  if (OPT_optim_lprof_flag) add_nonspace_options(cmd, link_unix_lprof_libs);
  if (OPT_thread_tool_val == thread_tool::zephrel) add_zephrel_lib_dir(cmd);
  v_append(cmd, prefixlibuv);
  add_search_dirs(cmd);
  // A spec replaces the whole default list, but "-nostdlib" and "-nodefaultlibs" still suppress
  // its libraries. The shared support library is added even then, except for a relocatable object.
  if (const char *spec = cfg_get_spec_value("link_default_libs")) {
    if (link_with_std_libs_flag) add_nonspace_options(cmd, spec);
    if (!OPT_relocatable_obj_flag) v_add_option(cmd, libtolm_s_library_name.link_option);
  } else if (!link_with_std_libs_flag) {
    add_support_library_shared(cmd);
  } else {
    add_default_libraries(cmd);
  }
  add_end_files(cmd);
}

void add_zephrel_lib_dir(argvect &cmd) {
  if (OPT_thread_tool_val != thread_tool::zephrel) fatal(site::zephrel_not_chosen);
  const char *dir = env_value(env_var::zep_lib_dir);
  // An empty value counts as unset, since a bare "-L" would take the next word as its directory.
  if (dir != nullptr && dir[0] != '\0') {
    v_add_option(cmd, concat("-L", dir));
    return;
  }
  // The link goes on without the directory; the remark shows the variable's name in place of a
  // path.
  remark(msg::zephrel_env_var_not_set, "ZEP_LIB_DIR", concat("-L", "$(ZEP_LIB_DIR)"));
}

int32_t get_gnu_library_search_paths(argvect &v, uint8_t with_prefix) {
  const char *prefix = with_prefix == 1 ? "-L" : "";
  int32_t added = 0;
  const char *gcc = gnu_driver_path();
  const char *exec_prefix = env_value(env_var::gcc_exec_prefix);
  // Added without the duplicate test and without setting the result, so a caller that sees 0 still
  // adds its fallback directory.
  if (exec_prefix != nullptr && dir_exists(exec_prefix))
    v_add_member(v, concat(prefix, exec_prefix), MT_OPTION);
  const char *list = get_library_string(gcc, OPT_drv_target_arch_val);
  if (list == nullptr) return 0;
  auto add_if_new_dir = [&](const char *dir) {
    if (!dir_exists(dir)) return;
    const char *item = concat(prefix, dir);
    if (v_nodup(v, item)) {
      v_add_member(v, item, MT_OPTION);
      added = 1;
    }
  };
  for (char *dir : search_list_elements(list)) {
    // drv_basename drops the element's trailing "/", as gcc's own link line does.
    const char *last = drv_basename(dir);
    const char *sibling = nullptr;
    // The lib64 directory beside the element: /usr/lib gives /usr/lib64. An element ending in ".."
    // cannot go through dirname, which would merely strip the dots: /a/b/.. would give /a/b/lib64.
    // It gets "../lib64" appended instead. A 32-bit link looks in the element's "32" subdirectory.
    if (is_x86_64())
      sibling = std::strstr(last, "..") != nullptr ? concat_dir_and_name(dir, "../lib64")
                                                   : concat_dir_and_name(dirname(dir), "lib64");
    else if (OPT_drv_target_arch_val == word_size::bits_32)
      sibling = concat_dir_and_name(dir, "32");
    // The directory for the target's word size goes first, so that ld meets its libraries before
    // those of the plain directory.
    if (sibling != nullptr) add_if_new_dir(sibling);
    add_if_new_dir(dir);
  }
  return added;
}

const char *get_gnu_library_location(const char *default_dir, const char *name) {
  const char *gcc = gnu_driver_path();
  const char *found = unix_get_gnu_lib_path(gcc, name, OPT_drv_target_arch_val);
  if (found == nullptr || (begins_with(name, "crt") && link_unix_objs_dir_set_flag &&
                           link_unix_objs_dir_name != nullptr &&
                           file_exists(concat_dir_and_name(link_unix_objs_dir_name, name)))) {
    // With no directory to join, the bare name goes on the link line.
    if (default_dir == nullptr) return name;
    return concat_dir_and_name(default_dir, name);
  }
  return concat_dir_and_name(found, name);
}

void add_library_dir_list(argvect &cmd, const char *value) {
  std::string rest = value;
  size_t start = 0;
  // The test is "<=" so that the last field needs no special case; a final empty field adds
  // nothing. For "/a::/b" the fields start at 0, 3 and 4: "-L/a" is added, the empty field is
  // skipped, "-L/b" is added, and start becomes 7, past the size 6.
  while (start <= rest.size()) {
    size_t colon = rest.find(':', start);
    if (colon == std::string::npos) colon = rest.size();
    if (colon > start) v_add_option(cmd, concat("-L", rest.substr(start, colon - start).c_str()));
    start = colon + 1;
  }
}
