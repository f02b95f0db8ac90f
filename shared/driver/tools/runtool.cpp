// Running a tool: the echo of its command at each level, the file of its
// words (tool_files.cpp) when its mode asks for one, and the run through
// spawn.cpp. The echo levels are described in run_settings.h.

#include "driver/tools/runtool.h"

#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "driver/base/argvects.h"
#include "driver/base/drvmsg.h"
#include "driver/base/globals.h"
#include "driver/base/strings_paths.h"
#include "driver/run/orderly_exit.h"
#include "driver/run/run_settings.h"
#include "driver/tools/spawn.h"
#include "driver/tools/waitstack.h"

namespace {

bool is_include_dir_flag(const char *item) {
  return std::strcmp(item, "--sys_include") == 0 || std::strcmp(item, "--fwk_include") == 0;
}

// The command and its redirections; `end` follows them.
void echo_head(const char *command, const char *out, const char *err, const char *end) {
  // One write of the whole head, without a format to read.
  std::string head = command;
  head.append(" ").append(out ? ">" : "").append(out ? out : "").append(" ");
  head.append(err ? "2>" : "").append(err ? err : "").append(end);
  std::fwrite(head.data(), 1, head.size(), stderr);
}

// One line in the GNU driver's style, then the include search list.
void echo_one_line(const char *command, char *const *argv, const char *out, const char *err) {
  std::vector<char *> main_list{argv[0]};
  std::vector<const char *> dirs;
  for (int i = 1; argv[i] != nullptr; i++) {
    if (!is_include_dir_flag(argv[i])) {
      main_list.push_back(argv[i]);
    } else if (argv[i + 1] != nullptr) {
      dirs.push_back(argv[++i]);
    }
  }
  main_list.push_back(nullptr);
  echo_head(command, out, err, " ");
  fprint_args(stderr, main_list.data(), 0);
  if (dirs.empty()) return;
  std::fputs("#include \"...\" search starts here:\n#include <...> search starts here:\n", stderr);
  for (const char *dir : dirs) {
    std::fprintf(stderr, " %s", dir);
    if (out != nullptr) std::fprintf(stderr, " %s%s", ">", out);
    if (err != nullptr) std::fprintf(stderr, " %s%s", "2>", err);
    std::fputc('\n', stderr);
  }
  std::fputs("End of search list.\n", stderr);
  std::fflush(stderr);
}

void echo_command(const char *command, char *const *argv, const char *out, const char *err) {
  if (!echo_level::echoes(drv_trace_level)) return;
  if (drv_trace_level == echo_level::one_line_and_run) {
    echo_one_line(command, argv, out, err);
    return;
  }
  echo_head(command, out, err, "\\\n");
  fprint_args(stderr, argv, 1);
}

}  // namespace

int32_t callsys(const char *command, char *const *argv, const char *out, const char *err,
                int32_t mode) {
  return callsys_nowait(command, argv, out, err, mode, no_slot);
}

int32_t callsys_nowait(const char *command, char *const *argv, const char *out, const char *err,
                       int32_t mode, int32_t slot) {
  char *file_argv[3];
  char *const *run_argv = argv;
  // An argument file refuses every line break of its own; words elsewhere
  // may hold one, but not one from the environment that a tool would take
  // apart. The dry-run levels run no tool and show the words as they are.
  if (echo_level::runs(drv_trace_level) &&
      (mode == ARGS_ON_COMMAND_LINE || mode == ARGS_IN_RESPONSE_FILE_WHEN_LONG))
    check_env_line_breaks(argv);
  if (mode == ARGS_IN_RESPONSE_FILE_WHEN_LONG) {
    // Only a run needs the file; the dry-run levels show every word.
    if (echo_level::runs(drv_trace_level) && exceeds_exec_limits(argv))
      run_argv = response_file_command(command, argv, slot, file_argv);
    echo_command(command, run_argv, out, err);
  } else {
    echo_command(command, argv, out, err);
    if (mode != ARGS_ON_COMMAND_LINE)
      run_argv = argfile_command(command, argv, mode, slot, file_argv);
  }
  if (!echo_level::runs(drv_trace_level)) {
    // The slot stays reserved without a child: reaping completes it with 0.
    if (slot != no_slot) wait_stack_reserve_slot(slot);
    return 0;
  }
  return unix_spawn(run_argv[0], run_argv, out, err, slot);
}

int32_t compare_output(const char *a, const char *b, compare_kind kind) {
  if (a == nullptr || b == nullptr) return 0;
  if (!file_exists(a) || !file_exists(b)) {
    warn(msg::self_check_compare_file_missing, a, b);
    return 1;
  }
  argvect cmd;
  v_init(cmd);
  if (kind == compare_kind::text) {
    v_add_member(cmd, "diff", MT_UNKNOWN);
    v_add_member(cmd, "-c", MT_OPTION);
  } else if (kind == compare_kind::bytes) {
    v_add_member(cmd, "cmp", MT_UNKNOWN);
  } else {
    error(msg::unknown_compare_type);
    driver_exit(1);
  }
  v_add_member(cmd, a, MT_FILE);
  v_add_member(cmd, b, MT_FILE);
  int32_t result = callsys(cmd.items[0], cmd.items, nullptr, nullptr, ARGS_ON_COMMAND_LINE);
  if (result != 0) {
    warn(msg::self_check_compare_failed, a, b);
    signal_hold hold;
    v_remove_member(rmv, a);
    v_remove_member(rmv, b);
  }
  v_free(cmd);
  return result;
}
