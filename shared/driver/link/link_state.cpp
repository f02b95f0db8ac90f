// The state of the link being built that the link line, its default
// libraries, the library tables and the IPO link list share, and the
// switches every link computes from the options before it starts.
#include "driver/link/link_state.h"

#include "driver/options/options.h"
#include "driver/options/target_values.h"

const char *linux_linker_version;
uint8_t link_openmp_kelvane_libs_dynamic_flag;
uint8_t link_with_start_files_flag;
uint8_t link_with_std_libs_flag;
const char *link_unix_crtbegin_obj;
const char *link_unix_crtend_obj;
uint8_t zephrel_lib_added;
uint8_t mpi_lib_found;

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
