// Placeholders for the steps whose modules have not landed yet: the IPO
// compilation and the profile tools. Each is weak, so the module that
// provides the real function replaces it at link time; until then a run that
// reaches one of them stops with an internal error instead of reporting a
// success it did not earn.
#include "driver/pipeline/pending.h"

#include "driver/base/drvmsg.h"

#define PENDING __attribute__((weak))

namespace {
[[noreturn]] void step_missing(int line) {
  fatal(msg::assert_msg_format, "shared/driver/driver", line);
}
}  // namespace

PENDING int32_t do_tool() { step_missing(2104); }
