// Start-up shared by the service test tools: the driver's own order, so
// that the removal list, the signals and the exit clean-up are in place.
#pragma once

#include <cstdlib>

#include "driver/base/drvmsg.h"
#include "driver/base/globals.h"
#include "driver/host/host_setup.h"
#include "driver/pipeline/driver.h"
#include "driver/run/orderly_exit.h"

inline void svc_start(const char *argv0) {
  set_exit_hooks();
  prog_name = "tulvo";
  driver_dir_name = host_prog_dir(argv0);
  init_globals();
  std::atexit(cleanup_driver);
  set_signals();
  init_host();
}
