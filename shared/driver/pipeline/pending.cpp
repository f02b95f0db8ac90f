// Placeholders for the steps whose modules have not landed yet: the store of
// installation facts, the install layout, the option reconciliation, the
// per-source pipeline, the link steps and the profile tools. Each is weak, so the
// module that provides the real function replaces it at link time; until then
// a run that reaches one of the steps that would produce files stops with an
// internal error instead of reporting a success it did not earn.
#include "driver/base/drvmsg.h"
#include "driver/pipeline/pipeline.h"
#include "driver/target/target_cfg.h"

#define PENDING __attribute__((weak))

namespace {
[[noreturn]] void step_missing(int line) {
  fatal(msg::assert_msg_format, "shared/driver/driver", line);
}
}  // namespace

const char *link_unix_lib_path PENDING = nullptr;
const char *link_unix_objs_dir_name PENDING = nullptr;

PENDING void cfg_init(const option_rec *, int32_t) {}
PENDING void init_target_dirs_and_defines() {}
PENDING void fix_options_and_globals() {}
PENDING int32_t do_compile() { step_missing(2101); }
PENDING int32_t do_pre_link() { step_missing(2102); }
PENDING int32_t do_post_link(int32_t) { step_missing(2103); }
PENDING int32_t do_tool() { step_missing(2104); }
