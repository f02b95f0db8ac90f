// The items of the Linux link line from its first options to the default
// libraries, in the order the line reads; the final link and the IPO link
// list both take them from here.

#include "driver/link/link_items.h"

#include <cstdlib>
#include <cstring>

#include "driver/base/drvmsg.h"
#include "driver/base/globals.h"
#include "driver/base/strings_paths.h"
#include "driver/link/library_tables.h"
#include "driver/link/link_libs.h"
#include "driver/link/link_state.h"
#include "driver/options/options.h"
#include "driver/options/target_values.h"
#include "driver/target/cfg_store.h"
#include "driver/target/gcc_facts.h"
#include "driver/target/install_layout.h"
#include "env/env_vars.h"

namespace {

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
      if (const char *found =
              get_longest_name(concat_dir_and_name(link_unix_objs_dir_name, "ld-linux-*.so.2")))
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
  if (OPT_static_flag && link_openmp_kelvane_libs_dynamic_flag) add_link_kind_word(cmd, "-Bstatic");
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
  if (const char *value = env_value(env_var::library_path)) add_library_dir_list(cmd, value);
}

}  // namespace

void add_link_kind_word(argvect &cmd, const char *word) {
  if (!OPT_use_ld_flag) v_add_option(cmd, "-Xlinker");
  v_add_option(cmd, word);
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
