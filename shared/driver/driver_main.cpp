// The entry point: starts the services in their fixed order, checks the
// processor, reads the command line and ends every run in driver_exit.
#include <cstdio>
#include <cstdlib>

#include "driver/cpu_check.h"
#include "driver/driver.h"
#include "driver/drvmsg.h"
#include "driver/drvutils.h"
#include "driver/globals.h"
#include "driver/hostdep.h"
#include "driver/startup.h"

int main(int argc, char **argv) {
  reopen_console_output_files();
  prog_name = make_name(argv[0], "", 0, 1);
  driver_dir_name = host_prog_dir(argv[0]);
  init_globals();
  std::atexit(cleanup_driver);
  set_signals();
  init_target(init_host());
  init_options();

  if (CPUCheck_Min_V4() != 0) {
    error(5369);
    driver_exit(1);
  }

  prescan_all_options(argc, argv);
  if ((read_command_line(argc, argv) & 0xff) == 0) driver_exit(1);

  set_tool_dirs();
  driver_exit(0);
}
