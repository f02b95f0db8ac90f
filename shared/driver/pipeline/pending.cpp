// Placeholders for the steps whose modules have not landed yet: the option
// reconciliation, the per-source pipeline, the link steps and the profile
// tools. Each is weak, so the module that provides the real function replaces
// it at link time; until then a run that reaches one of the steps that would
// produce files stops with an internal error instead of reporting a success
// it did not earn.
#include "driver/pipeline/pending.h"

#include "driver/base/drvmsg.h"

#define PENDING __attribute__((weak))

namespace {
[[noreturn]] void step_missing(int line) {
  fatal(msg::assert_msg_format, "shared/driver/driver", line);
}
}  // namespace

PENDING void fix_options_and_globals() {}
PENDING int32_t do_compile() { step_missing(2101); }
// Without IPO the pre-link step does nothing and the post-link step keeps
// the link's status: the link can run before they land.
PENDING int32_t do_pre_link() { return 0; }
PENDING int32_t do_post_link(int32_t status) { return status; }
PENDING int32_t do_tool() { step_missing(2104); }

PENDING const char *driver_build_date = nullptr;
PENDING uint8_t user_set_opt_level = 0;
PENDING uint8_t user_set_optim_inline_val = 0;
PENDING uint8_t user_set_ip_flag = 0;
PENDING uint8_t user_set_ip_off_flag = 0;
PENDING uint8_t user_set_intrins_flag = 0;
PENDING uint8_t explicit_ext_insts_specified = 0;
PENDING uint8_t align_array_to_cache_line = 0;
PENDING const char *dpi_file_name = nullptr;
PENDING const char *spi_file_name = nullptr;
PENDING int32_t is_self_check_compile = 0;
