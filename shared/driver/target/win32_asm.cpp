// The Windows target's assembler, and the runner of the target's tools: on
// this system "link" names the file-linking utility, so a tool of this
// target runs only from the directory it was given.
#include "driver/target/win32_asm.h"

#include <cstring>

#include "driver/base/drvmsg.h"
#include "driver/base/globals.h"
#include "driver/base/strings_paths.h"
#include "driver/options/options.h"
#include "driver/options/target_values.h"
#include "driver/run/run_settings.h"
#include "driver/tools/runtool.h"

bool win32_tool_has_directory(const char *tool) { return std::strchr(tool, '/') != nullptr; }

int32_t run_win32_tool(const char *tool, argvect &cmd, int32_t mode) {
  int32_t status;
  if (!win32_tool_has_directory(tool) && echo_level::runs(drv_trace_level)) {
    error(msg::target_tool_has_no_directory, tool);
    status = 1;
  } else {
    status = callsys(tool, cmd.items, nullptr, nullptr, static_cast<argfile_mode>(mode));
  }
  v_free(cmd);
  return status;
}

int32_t do_win32_asm(const char *asm_file, const char *obj_file, bool) {
  argvect cmd{};
  v_add_member(cmd, OPT_asm_name, MT_UNKNOWN);
  add_nonspace_args(cmd, asm_def_opts, MT_OPTION);
  v_add_option(cmd, concat("/Fo", obj_file));
  v_append(cmd, asmuv);
  v_add_member(cmd, asm_file, MT_ASSEMBLY_SOURCE);
  return run_win32_tool(OPT_asm_name, cmd, ARGS_ON_COMMAND_LINE);
}
