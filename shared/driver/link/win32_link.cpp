// The link step of the Windows target (installed with the link room's
// target set-up after the hidden re-targeting option): the Microsoft-style
// linker, in its "-" forms, run with an argument vector. The assembler is
// target/win32_asm.
#include "driver/link/win32_link.h"

#include <cstdlib>
#include <cstring>

#include "driver/base/argvects.h"
#include "driver/base/drvmsg.h"
#include "driver/base/globals.h"
#include "driver/base/strings_paths.h"
#include "driver/link/library_tables.h"
#include "driver/link/link_items.h"
#include "driver/link/link_libs.h"
#include "driver/options/options.h"
#include "driver/options/target_values.h"
#include "driver/run/orderly_exit.h"
#include "driver/run/run_settings.h"
#include "driver/target/win32_asm.h"
#include "driver/tools/runtool.h"
#include "env/env_vars.h"

namespace {

// Builds the linker's argument vector step by step and runs the linker with it, or ends the run
// early when an IPO phase stops at objects or assembly. The driving function fixes the order:
// output and debug words, OpenMP and thread-tool libraries, the two prepared lists, and last the
// default libraries. The helpers append to the one vector they are handed and pick names from the
// option globals, so the options must be settled before the link starts.
bool legacy_openmp() { return OPT_openmp_lib_ver_val == 1; }

// The OpenMP run time of the mode, and none of the other build's.
void add_openmp_libraries(argvect &cmd) {
  const bool legacy = legacy_openmp();
  const bool static_link = OPT_openmp_link_val == openmp_link::static_link;
  if (OPT_openmp_val == openmp_mode::openmp) {
    // Both the static and the dynamic profiling library are excluded, whatever the link form, so a
    // default-library record in an object cannot bring either in.
    v_add_option(cmd,
                 legacy ? "-nodefaultlib:libdorvan_stats.lib" : "-nodefaultlib:libserkprof5mt.lib");
    v_add_option(cmd, legacy ? "-nodefaultlib:libdorvan40_stats.lib"
                             : "-nodefaultlib:libserkprof5md.lib");
    // With a checking thread tool the exclusions above stand, but no OpenMP library is named here.
    if (!thread_tool::checks_threads(OPT_thread_tool_val))
      v_add_option(cmd,
                   static_link
                       ? (legacy ? "-defaultlib:libdorvan.lib" : "-defaultlib:libserk5mt.lib")
                       : (legacy ? "-defaultlib:libdorvan40.lib" : "-defaultlib:libserk5md.lib"));
  } else if (OPT_openmp_val == openmp_mode::profile) {
    // The mirror image of the branch above: a legacy dynamic link excludes libdorvan.lib and
    // libdorvan40.lib, then names libdorvan40_stats.lib.
    v_add_option(cmd, legacy ? "-nodefaultlib:libdorvan.lib" : "-nodefaultlib:libserk5mt.lib");
    v_add_option(cmd, legacy ? "-nodefaultlib:libdorvan40.lib" : "-nodefaultlib:libserk5md.lib");
    if (!thread_tool::checks_threads(OPT_thread_tool_val))
      v_add_option(cmd, static_link ? (legacy ? "-defaultlib:libdorvan_stats.lib"
                                              : "-defaultlib:libserkprof5mt.lib")
                                    : (legacy ? "-defaultlib:libdorvan40_stats.lib"
                                              : "-defaultlib:libserkprof5md.lib"));
  }
  // Tests for any nonzero mode, so a mode that neither branch handles still keeps out Microsoft's
  // own OpenMP run time.
  if (OPT_openmp_val != 0) {
    v_add_option(cmd, "-nodefaultlib:vcomp.lib");
    v_add_option(cmd, "-nodefaultlib:vcompd.lib");
  }
}

void add_zephrel_words(argvect &cmd) {
  if (OPT_thread_tool_val != thread_tool::zephrel) return;
  add_zephrel_lib_dir(cmd);
  place_zephrel_library();
  const char *more = env_value(env_var::zep_add_libs);
  if (more != nullptr && *more != '\0') add_nonspace_args(cmd, more, MT_LIBRARY);
}

// A null name adds nothing, so a slot in the library tables may be null.
void add_library(argvect &cmd, const char *names) {
  if (names != nullptr) add_nonspace_args(cmd, names, MT_LIBRARY);
}

// Objects written through the assembler carry no default-library records.
void add_default_libraries(argvect &cmd) {
  // One index selects from all the tables below, so it must be a valid slot in each of them.
  const int32_t kind = OPT_libc_type_val;
  if (link_with_morva_support_library_flag) add_library(cmd, libtolm_type_link_name[kind]);
  add_library(cmd, "qfconsol.lib");
  add_library(cmd, libf90_type_link_name[kind]);
  add_library(cmd, libfport_type_link_name[kind]);
  add_library(cmd, libm_type_link_name[kind]);
  add_library(cmd, "oldnames.lib");
  add_library(cmd, libc_type_link_name[kind]);
}

}  // namespace

int32_t do_win32_link() {
  if (OPT_optim_ipo_phase_val == ipo_phase::objects ||
      OPT_optim_ipo_phase_val == ipo_phase::assembly) {
    warn(msg::intermediate_IPO_file_produced,
         OPT_optim_ipo_phase_val == ipo_phase::objects ? obj_ext : asm_ext);
    driver_exit(0);
  }
  argvect cmd{};
  // The linker's name must be the first member, ahead of the options.
  v_add_member(cmd, OPT_link_name, MT_UNKNOWN);
  v_add_option(cmd, concat("-out:", OPT_exe_output_name));
  // Line numbers alone are enough to ask for the program database.
  if (OPT_debug_info_flag || OPT_linenum_info_flag) {
    v_add_option(cmd, "-debug");
    v_add_option(cmd, concat("-pdb:", make_name(OPT_exe_output_name, ".pdb", 1, 1)));
  }
  v_add_option(cmd, "-subsystem:console");
  if (!OPT_version_sign_flag) v_add_option(cmd, "-nologo");
  // The Microsoft linker links incrementally by default under -debug, so this word matters most
  // when both settings are on.
  if (OPT_traceback_flag) v_add_option(cmd, "-incremental:no");
  add_openmp_libraries(cmd);
  add_zephrel_words(cmd);
  v_append(cmd, linkuv);
  v_append(cmd, objlibuv);
  if (OPT_use_asm_flag) add_default_libraries(cmd);
  drv_ipo_mo = 0;
  return run_win32_tool(OPT_link_name, cmd, ARGS_IN_FILE_QUOTED);
}
