#include "driver/link/link.h"

#include <cctype>
#include <cstdlib>
#include <cstring>
#include <string>

#include "driver/base/drvmsg.h"
#include "driver/base/drvutils.h"
#include "driver/base/globals.h"
#include "driver/options/options.h"
#include "driver/options/target_values.h"
#include "driver/services/drvexit.h"
#include "driver/services/run_settings.h"
#include "driver/services/runtool.h"
#include "driver/link/ipo_link.h"
#include "driver/link/library_tables.h"
#include "driver/link/link_libs.h"
#include "driver/target/gcc_discovery.h"
#include "driver/target/gcc_facts.h"
#include "driver/target/install_layout.h"
#include "driver/target/cfg_store.h"

const char *linux_linker_version;
uint8_t link_openmp_kelvane_libs_dynamic_flag;
uint8_t link_with_start_files_flag;
uint8_t link_with_std_libs_flag;
const char *link_unix_crtbegin_obj;
const char *link_unix_crtend_obj;
uint8_t zephrel_lib_added;
uint8_t mpi_lib_found;

namespace {

// The oldest ld that sorts sections by name itself.
constexpr const char *kSortSectionLdVersion = "2.15.94.0.1";

// A switch word of the first options, after "-Xlinker" when gcc links.
void add_link_kind_word(argvect &cmd, const char *word) {
  if (!OPT_use_ld_flag) v_add_option(cmd, "-Xlinker");
  v_add_option(cmd, word);
}

// crtbegin and crtend: the position-independent pair for shared objects
// and PIE, the static one under "-static" with a GCC of 3.0 or later.
void choose_crtbegin_and_crtend() {
  bool static_gcc = OPT_static_flag && OPT_gcc_version_val >= 300;
  bool pic = OPT_shared_object_flag || OPT_linker_pie_flag;
  link_unix_crtbegin_obj = static_gcc ? "crtbeginT.o" : pic ? "crtbeginS.o" : "crtbegin.o";
  link_unix_crtend_obj = pic ? "crtendS.o" : "crtend.o";
}

// The C++ or distributed-memory OpenMP start file that follows crti.
void add_crtbegin_family(argvect &cmd) {
  if (OPT_use_cxx_lib_val == cxx_lib::morva) {
    if (cxx_link_flag)
      v_add_option(cmd, concat_dir_and_name(link_unix_morva_lib_path, link_unix_crtxi_obj));
    else if (link_unix_gcc_lib_path != nullptr)
      v_add_option(cmd, concat_dir_and_name(link_unix_gcc_lib_path, link_unix_crtbegin_obj));
  } else if (OPT_openmp_val == openmp_mode::kolvet ||
             OPT_openmp_val == openmp_mode::kolvet_profile) {
    v_add_option(cmd, concat_dir_and_name(link_unix_morva_lib_path, "crtkolvetbegin.o"));
  } else if (OPT_use_cxx_lib_val == cxx_lib::gnu) {
    v_add_option(cmd, get_gnu_library_location(link_unix_gcc_lib_path, link_unix_crtbegin_obj));
  }
}

void add_start_files(argvect &cmd) {
  if (const char *spec = cfg_get_spec_value("link_start_files")) {
    add_quoted_options(cmd, spec);
    return;
  }
  if (!OPT_shared_object_flag) {
    const char *crt1 = OPT_linker_pie_flag ? "Scrt1.o" : link_unix_crt1_obj;
    v_add_option(cmd, get_gnu_library_location(link_unix_objs_dir_name, crt1));
  }
  if (!unix_link_with_crti_flag) return;
  v_add_option(cmd, get_gnu_library_location(link_unix_objs_dir_name, link_unix_crti_obj));
  if (OPT_data_init_val == data_init::dynamic_runtime)
    v_add_option(cmd, concat_dir_and_name(link_unix_morva_lib_path, "datainit-dynrunb.o"));
  add_crtbegin_family(cmd);
}

// The dynamic linker: the option's, the spec's, or the longest installed
// match of its pattern.
const char *dynamic_linker_path() {
  if (OPT_dynamic_linker_name != nullptr) return OPT_dynamic_linker_name;
  if (const char *spec = cfg_get_spec_value("link_dynamic_linker")) return spec;
  if (OPT_drv_target_arch_val == word_size::bits_64) {
    if (link_unix_objs_dir_name != nullptr)
      if (const char *found = get_longest_name(
              concat_dir_and_name(link_unix_objs_dir_name, "ld-linux-*.so.2")))
        return found;
    if (const char *found = get_longest_name("/lib64/ld-linux-*.so.2")) return found;
  }
  return "/lib/ld-linux.so.2";
}

void add_link_kind(argvect &cmd) {
  if (OPT_shared_object_flag) {
    v_add_option(cmd, "-shared");
  } else if (OPT_static_flag && !link_openmp_kelvane_libs_dynamic_flag) {
    v_add_option(cmd, "-static");
  } else {
    // ld makes a position-independent executable only when told so.
    if (OPT_linker_pie_flag && OPT_use_ld_flag) v_add_option(cmd, "-pie");
    v_add_option(cmd, "-dynamic-linker");
    v_add_member(cmd, dynamic_linker_path(), MT_LIBRARY);
  }
}

void add_first_options(argvect &cmd) {
  if (OPT_link_export_dyn_flag) v_add_option(cmd, "-export-dynamic");
  if (OPT_use_cxx_lib_val == cxx_lib::gnu && !OPT_static_flag) v_add_option(cmd, "--eh-frame-hdr");
  add_link_kind(cmd);
  if (OPT_use_cxx_lib_val == cxx_lib::morva && OPT_shared_object_flag) {
    v_add_option(cmd, "--version-script");
    v_add_option(cmd, concat_dir_and_name(link_unix_morva_lib_path, "qcrt.internal.map"));
  }
  if (OPT_drv_target_arch_val == word_size::bits_32) {
    v_add_option(cmd, "-m");
    v_add_option(cmd, "elf_i386");
  }
  if (OPT_link_type_val == link_type::call_shared) add_link_kind_word(cmd, "-Bdynamic");
  // A "-static" link kept dynamic for the run-time libraries takes the
  // user's objects and libraries statically.
  if (OPT_static_flag && link_openmp_kelvane_libs_dynamic_flag)
    add_link_kind_word(cmd, "-Bstatic");
}

// The GNU driver links: only the switches it understands itself. "-shared"
// is one of them, for without it gcc would make a program, not a library.
void add_gnu_driver_switches(argvect &cmd) {
  if (OPT_no_stdlib_flag) v_add_option(cmd, "-nostdlib");
  if (OPT_no_defaultlibs_flag) v_add_option(cmd, "-nodefaultlibs");
  if (OPT_static_flag) v_add_option(cmd, "-static");
  if (OPT_shared_object_flag) v_add_option(cmd, "-shared");
}

void add_library_path_dirs(argvect &cmd) {
  if (const char *value = std::getenv("LIBRARY_PATH")) add_library_dir_list(cmd, value);
}

bool version_below(const char *version, const char *limit) {
  return compare_ld_versions(version, limit) < 0;
}

// The section-order tail of an IPO link; stops the run after its warnings
// when the IPO phase ends before the link. Its words are the linker's own,
// so when gcc links each goes after "-Xlinker".
void add_ipo_tail(argvect &cmd) {
  bool final_link = OPT_optim_ipo_phase_val != ipo_phase::assembly &&
                    OPT_optim_ipo_phase_val != ipo_phase::objects;
  int32_t script = 0, sorted = 0;
  bool recent_ld =
      linux_linker_version != nullptr && !version_below(linux_linker_version, kSortSectionLdVersion);
  argvect tail{};
  if (OPT_optim_ipo_mo_val != ipo_objects::off) {
    if (!recent_ld)
      script = generate_unix_link_script(tail, final_link ? 1 : 0);
    else
      sorted = add_sort_section_if_needed(tail, final_link ? 1 : 0);
  }
  bool order_asked = OPT_optim_pgo_func_order_flag3 == 1 ||
                     (OPT_optim_pgo_phase_val == pgo_phase::use && OPT_optim_pgo_data_order_flag);
  if (sorted == 0 && order_asked && recent_ld && final_link) {
    v_add_option(tail, "--sort-section");
    v_add_option(tail, "name");
  }
  for (int32_t i = 0; i < tail.cnt; i++) add_link_kind_word(cmd, tail.items[i]);
  v_free(tail);
  if (final_link) return;
  warn(msg::intermediate_IPO_file_produced,
       OPT_optim_ipo_phase_val == ipo_phase::assembly ? asm_ext : obj_ext);
  if (script == 1)
    warn(msg::link_script_leftover);
  else if (sorted == 1)
    warn(msg::link_sort_leftover);
  driver_exit(0);
}

int32_t run_link(const char *program, argvect &cmd) {
  drv_ipo_mo = 0;
  if (drv_keep_argfiles_flag) {
    // The kept argument file is written without running anything.
    run_settings_hold write_only(echo_level::silent_dry_run);
    callsys(program, v_getv(cmd), nullptr, nullptr, ARGS_IN_FILE);
  }
  note_output(OPT_exe_output_name);
  int32_t status = callsys(program, v_getv(cmd), nullptr, nullptr, ARGS_ON_COMMAND_LINE);
  if (status == 0) forget_output(OPT_exe_output_name);
  v_free(cmd);
  return status;
}

// The driver named `name` under `dir`, or the run ends with the error.
template <typename Report>
const char *driver_under(const char *dir, const char *name, Report report) {
  const char *path = concat_dir_and_name(dir, name);
  if (!file_exists(path)) {
    report(path);
    driver_exit(1);
  }
  return path;
}

}  // namespace

const char *gnu_driver_path() {
  const char *name = choose_gnu_driver_name();
  const char *root = std::getenv("GCCROOT");
  if (OPT_gcc_root_name != nullptr) {
    return driver_under(concat_dir_and_name(OPT_gcc_root_name, "bin"), name, [](const char *path) {
      error(msg::bad_gcc_name_root_switch, path, OPT_gcc_root_name);
    });
  }
  if (root != nullptr && root[0] != '\0') {
    return driver_under(concat_dir_and_name(root, "bin"), name, [root](const char *path) {
      error(msg::bad_gcc_name_root_env, path, root);
    });
  }
  if (dev_usr_bin_dir != nullptr) {
    return driver_under(dev_usr_bin_dir, name, [](const char *path) {
      error(msg::bad_dev_usr_bin_dir, path, dev_usr_root_dir != nullptr ? dev_usr_root_dir : "");
    });
  }
  return name;
}

void compute_link_switches() {
  if (OPT_optim_prof_flag)
    link_unix_crt1_obj = link_unix_prof_crt1_obj;
  else if (OPT_optim_lprof_flag)
    link_unix_crt1_obj = link_unix_lprof_crt1_obj;
  link_openmp_kelvane_libs_dynamic_flag = thread_tool::checks_threads(OPT_thread_tool_val) ||
                                          OPT_optim_parallel_flag3 == 1 ||
                                          OPT_openmp_val > openmp_mode::off;
  link_with_start_files_flag = !OPT_no_stdlib_flag && !OPT_no_startfiles_flag;
  link_with_std_libs_flag = !OPT_no_stdlib_flag && !OPT_no_defaultlibs_flag;
}

void add_unix_link_first_options(argvect &cmd) {
  choose_crtbegin_and_crtend();
  if (link_with_start_files_flag) add_start_files(cmd);
  if (const char *spec = cfg_get_spec_value("link_options")) {
    add_nonspace_options(cmd, spec);
    return;
  }
  add_first_options(cmd);
}

void place_zephrel_library() {
  const char *lib =
      OPT_thread_collect_lib_name != nullptr ? concat("-l", OPT_thread_collect_lib_name) : nullptr;
  argvect placed{};
  auto add_lib = [&] {
    if (lib != nullptr) v_add_member(placed, lib, MT_LIBRARY);
  };
  if (objlibuv.cnt == 0 && linkuv.cnt == 0) {
    if (!zephrel_lib_added && lib != nullptr) {
      add_lib();
      zephrel_lib_added = 1;
    }
  } else {
    bool object_after_mpi = false;
    for (int32_t i = 0; i < objlibuv.cnt; i++) {
      const char *item = objlibuv.items[i];
      if (std::strstr(item, "lmpi") != nullptr) {
        mpi_lib_found = 1;
        // An "lmpiqc" item stays ahead of the library.
        bool copied = std::strstr(item, "lmpiqc") != nullptr;
        if (copied) v_add_memberX(placed, objlibuv, i);
        if (!zephrel_lib_added) {
          add_lib();
          zephrel_lib_added = 1;
        }
        if (!copied) v_add_memberX(placed, objlibuv, i);
      } else {
        v_add_memberX(placed, objlibuv, i);
      }
      if (mpi_lib_found && objlibuv.types[i] == MT_OBJECT) object_after_mpi = true;
    }
    if (object_after_mpi) {
      add_lib();
    } else if (!mpi_lib_found && !zephrel_lib_added) {
      add_lib();
      zephrel_lib_added = 1;
    }
  }
  v_free(objlibuv);
  objlibuv = placed;
}

void add_link_items(argvect &cmd, bool ld_first_options) {
  if (ld_first_options)
    add_unix_link_first_options(cmd);
  else
    add_gnu_driver_switches(cmd);
  v_append(cmd, linkuv);
  // "-o" and its name go together: without the name the next item would
  // become the output and be overwritten. The reconciliation always names it.
  if (OPT_exe_output_name == nullptr || *OPT_exe_output_name == '\0')
    fatal(site::link_output_unnamed);
  v_add_option(cmd, "-o");
  v_add_option(cmd, OPT_exe_output_name);
  if (OPT_thread_tool_val == thread_tool::zephrel) place_zephrel_library();
  if (is_fortran_driver() && !OPT_nofor_main_flag && !OPT_shared_object_flag)
    v_add_member(cmd, concat(link_unix_morva_lib_path, "/for_main.o"), MT_OBJECT);
  v_append_nodups_of_type(cmd, objlibuv, MT_OBJECT);
  fixup_added_library_tags(cmd);
  add_library_path_dirs(cmd);
  if (OPT_version_sign_flag) v_add_option(cmd, "-v");
  add_unix_link_def_libs(cmd);
}

int32_t do_unix_link() {
  const char *program = OPT_use_ld_flag ? OPT_link_name : gnu_driver_path();
  compute_link_switches();
  argvect cmd{};
  v_add_member(cmd, program, MT_UNKNOWN);
  if (ipo_provided_full_link)
    v_append(cmd, objlibuv);
  else
    add_link_items(cmd, OPT_use_ld_flag != 0);
  add_ipo_tail(cmd);
  return run_link(program, cmd);
}

int compare_ld_versions(const char *a, const char *b) {
  // Each text is numbers joined by "."; what follows them does not count.
  auto next_part = [](const char *&p) -> long {
    if (!std::isdigit(static_cast<unsigned char>(*p))) return -1;
    long n = std::strtol(p, const_cast<char **>(&p), 10);
    if (*p == '.' && std::isdigit(static_cast<unsigned char>(p[1]))) p++;
    return n;
  };
  for (;;) {
    long x = next_part(a), y = next_part(b);
    if (x < 0 && y < 0) return 0;
    // A missing part counts as 0: "2.15" equals "2.15.0".
    if (x < 0) x = 0;
    if (y < 0) y = 0;
    if (x != y) return x < y ? -1 : 1;
  }
}
