// What the option tests share: the start of a Linux x86-64 run, an
// argument vector's items as strings, and the entry fields shown by name.
#pragma once

#include <string>
#include <vector>

#include "diag/diag_test_support.h"
#include "driver/base/argvects.h"
#include "driver/base/drvmsg.h"
#include "driver/link/link_target.h"
#include "driver/options/options.h"
#include "driver/target/target_cfg.h"
#include "options/option_printers.h"

inline std::vector<std::string> items_of(const argvect &v) {
  std::vector<std::string> out;
  for (int32_t i = 0; i < v.cnt; ++i) out.emplace_back(v.items[i]);
  return out;
}

// The option reset of a Linux x86-64 run, with the messages going to
// standard error.
inline void start_linux_run() {
  start_driver_messages();
  link_setup_pfn = init_link_target;
  init_target(2);
  init_options();
}
