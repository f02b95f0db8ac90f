// Which tool questions a run will certainly ask, decided from the options
// known when each call is made, and the two calls that start them. The questions themselves are
// host/gnuquery and the assembler probe of target/assembler; the
// reconciliation's discover_gcc and main make the two calls.

#include "driver/link/tool_queries.h"

#include "driver/base/argvects.h"
#include "driver/base/globals.h"
#include "driver/cmdline/cmdline.h"
#include "driver/host/gnuquery.h"
#include "driver/link/gnu_driver.h"
#include "driver/link/link_state.h"
#include "driver/options/options.h"
#include "driver/options/target_values.h"
#include "driver/target/assembler.h"
#include "driver/target/cfg_store.h"
#include "driver/target/gcc_facts.h"
#include "env/env_vars.h"

namespace {

bool is_fortran_kind(int32_t kind) {
  return kind == MT_FORTRAN_SOURCE || kind == MT_FORTRAN_PREPROC_IN ||
         kind == MT_FORTRAN_90_SOURCE || kind == MT_FORTRAN_90_PREPROC_IN;
}

bool has_fortran_source() {
  for (int32_t i = 0; i < sourcev.cnt; i++)
    if (is_fortran_kind(sourcev.types[i])) return true;
  return false;
}

// A C or C++ source may make gcc's C++ driver the one the link asks.
bool only_fortran_or_assembly_sources() {
  for (int32_t i = 0; i < sourcev.cnt; i++)
    if (!is_fortran_kind(sourcev.types[i]) && !is_assembly_kind(sourcev.types[i])) return false;
  return true;
}

// The GNU driver the link asks is its plain name: no option, variable or
// developer tree moves it, so naming it now checks and reports nothing.
bool gnu_driver_is_plain_name() {
  const char *root = env_value(env_var::gccroot);
  return OPT_gcc_root_name == nullptr && (root == nullptr || root[0] == '\0') &&
         dev_usr_bin_dir == nullptr;
}

// The ld link's first start file is looked up in gcc's list whatever the
// reconciliation settles: no option or spec gives the start files, and the
// link is not of a shared object (settled with the command line).
bool link_looks_up_start_file() {
  return OPT_use_ld_flag && gnu_driver_is_plain_name() && !OPT_no_stdlib_flag &&
         !OPT_no_startfiles_flag && !cfg_spec_has_text("link_start_files") &&
         (!OPT_shared_object_flag || unix_link_with_crti_flag);
}

}  // namespace

bool answered_by_printing() {
  return OPT_dump_full_version_flag || OPT_print_multi_lib_flag || OPT_dumpmachine_flag;
}

// Every full compile of a Fortran source puts the assembler's answer and the
// linker's version into the compiler proper's words.
bool run_compiles_fortran() {
  return phase::full_compile(OPT_phaselim_val) && has_fortran_source() && !answered_by_printing();
}

// The ld link without IPO looks its first start file up in gcc's list,
// unless a spec gives the start files, and its directories when it links
// GNU's C++ library, unless a spec gives them.
bool link_reads_gnu_search_list() {
  // The IPO link's words carry the ld link's items, start files and all.
  const bool ipo_link_words = OPT_optim_ipo_phase_val == ipo_phase::with_link;
  if (!phase::links(OPT_phaselim_val) || !OPT_use_ld_flag ||
      (OPT_optim_ipo_level_val != 0 && !ipo_link_words))
    return false;
  if (!only_fortran_or_assembly_sources() || !gnu_driver_is_plain_name()) return false;
  compute_link_switches();
  const bool start_file = link_with_start_files_flag && !cfg_spec_has_text("link_start_files") &&
                          (!OPT_shared_object_flag || unix_link_with_crti_flag);
  const bool search_dirs =
      OPT_use_cxx_lib_val == cxx_lib::gnu && !cfg_spec_has_text("link_lib_path");
  return start_file || search_dirs;
}

void start_compile_tool_queries(bool whole_program) {
  if (os_target != OS_TARGET_LINUX) return;
  if (!run_compiles_fortran() && !whole_program) return;
  start_gas_version_probe();
  if (linux_linker_version == nullptr) start_link_version_query(OPT_link_name);
  if (whole_program && link_looks_up_start_file())
    start_library_string_query(gnu_driver_path(), OPT_drv_target_arch_val);
}

void start_link_tool_queries() {
  if (os_target == OS_TARGET_LINUX && link_reads_gnu_search_list())
    start_library_string_query(gnu_driver_path(), OPT_drv_target_arch_val);
}
