// Running a tool: the echo of its command at each level, the argument file
// (the run's own and the copy kept for the user), the response file of a
// command too long for exec, and the run through spawn.cpp. The echo levels
// are described in runtool.h.

#include "driver/services/runtool.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "driver/base/argvects.h"
#include "driver/base/drvmsg.h"
#include "driver/base/drvutils.h"
#include "driver/base/globals.h"
#include "driver/services/drvexit.h"
#include "driver/services/kept_files.h"
#include "driver/services/response_file.h"
#include "driver/services/run_settings.h"
#include "driver/services/spawn.h"
#include "driver/services/tempfiles.h"
#include "driver/services/waitstack.h"
#include "driver/services/word_origin.h"

namespace {

// Jobs of the job table whose kept argument file had no number of its own.
int32_t kept_slot_jobs = 0;

bool is_include_dir_flag(const char *item) {
  return std::strcmp(item, "--sys_include") == 0 || std::strcmp(item, "--fwk_include") == 0;
}

// The command and its redirections; `end` follows them.
void echo_head(const char *command, const char *out, const char *err, const char *end) {
  std::fprintf(stderr, "%s %s%s %s%s%s", command, out ? ">" : "", out ? out : "", err ? "2>" : "",
               err ? err : "", end);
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

char *quoted(const char *text) {
  size_t n = std::strlen(text);
  std::string q = "\"";
  q += text;
  if (n > 0 && text[n - 1] == '\\') q += '\\';
  q += '"';
  return drv_strdup(q.c_str());
}

// A kept file is named after the tool, with the number of the IPO object,
// the static-verification partition or the job, so no two runs share one.
char *kept_argfile_name(const char *command, int32_t slot) {
  char *base = drv_basename(drv_strdup(command));
  char *dot = std::strrchr(base, '.');
  if (dot != nullptr && dot != base) *dot = '\0';
  int32_t number = 0;
  if (sv_partitioning && sv_part_number != 0)
    number = sv_part_number;
  else if (drv_ipo_mo && ipo_mo_file_number != 0)
    number = ipo_mo_file_number;
  else if (slot != no_slot)
    number = ++kept_slot_jobs;
  std::string name = base;
  if (number != 0) name += std::to_string(number);
  name += ".arg";
  return drv_strdup(name.c_str());
}

// The refusal names the environment variable the line break came from,
// when one did, rather than a temporary the user never named.
[[noreturn]] void refuse_line_break(const char *name, const char *arg) {
  if (const char *variable = line_break_variable(arg))
    error(msg::env_var_line_break, variable);
  else
    error(msg::argument_has_line_break, name);
  driver_exit(1);
}

// Every argument is checked before the file is made: a line break would
// split an argument in two, and a quoted file has a length limit.
void check_argfile_args(const char *name, char *const *argv, int32_t mode) {
  for (int i = 1; argv[i] != nullptr; i++) {
    if (std::strpbrk(argv[i], "\n\r") != nullptr) refuse_line_break(name, argv[i]);
    if (mode == ARGS_IN_FILE_QUOTED && std::strlen(argv[i]) >= ARGFILE_ARG_LIMIT) {
      error(msg::argument_too_long, argv[i]);
      driver_exit(1);
    }
  }
}

// One argument a line, after the command.
std::string argfile_text(char *const *argv, int32_t mode) {
  std::string text;
  for (int i = 1; argv[i] != nullptr; i++) {
    const char *arg = argv[i];
    if (mode == ARGS_IN_FILE_QUOTED && std::strchr(arg, ' ') != nullptr) arg = quoted(arg);
    text += arg;
    text += '\n';
  }
  return text;
}

// Writes the text and closes the stream; false when that failed.
bool write_text(FILE *f, const std::string &text) {
  bool failed = std::fwrite(text.data(), 1, text.size(), f) != text.size();
  if (std::fclose(f) != 0) failed = true;
  return !failed;
}

[[noreturn]] void argfile_not_opened(const char *name) {
  error(msg::cant_open_internal_argument_file1, name);
  driver_exit(1);
}

[[noreturn]] void argfile_not_written(const char *name) {
  error(msg::cant_write_internal_argument_file1, name);
  driver_exit(1);
}

// The file the tool reads: the run's own, in its private temporary
// directory, made new.
void write_argfile(const char *name, const std::string &text) {
  int fd = open(name, O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
  FILE *f = fd < 0 ? nullptr : fdopen(fd, "w");
  if (f == nullptr) {
    if (fd >= 0) close(fd);
    argfile_not_opened(name);
  }
  if (!write_text(f, text)) argfile_not_written(name);
}

// The copy kept for the user under its fixed name (kept_files.h).
void write_kept_argfile(const char *name, const std::string &text) {
  const kept_result result = keep_text(name, text);
  if (result == kept_result::is_link || result == kept_result::not_opened) argfile_not_opened(name);
  if (result == kept_result::not_written) argfile_not_written(name);
}

// Writes the run's own argument file `name`, on the removal list, and
// returns the command that hands it to the tool.
char *const *own_argfile_command(char *program, char *name, const std::string &text,
                                 char *(&file_argv)[3]) {
  rmv_add(name, MT_FILE);
  write_argfile(name, text);
  file_argv[0] = program;
  file_argv[1] = concat("@", name);
  file_argv[2] = nullptr;
  return file_argv;
}

// The argument file of modes 1 and 2: the run's own when the level runs the
// tool, the copy kept for the user under -K, or both.
char *const *argfile_command(const char *command, char *const *argv, int32_t mode, int32_t slot,
                             char *(&file_argv)[3]) {
  // A tool that runs reads a file of this run's own; a kept copy alone
  // serves the levels that only write argument files.
  const bool kept = drv_keep_argfiles_flag != 0;
  char *kept_name = kept ? kept_argfile_name(command, slot) : nullptr;
  char *name = !kept || echo_level::runs(drv_trace_level) ? temp_name("arg") : nullptr;
  check_argfile_args(kept ? kept_name : name, argv, mode);
  const std::string text = argfile_text(argv, mode);
  if (kept) write_kept_argfile(kept_name, text);
  if (name == nullptr) return argv;
  return own_argfile_command(argv[0], name, text, file_argv);
}

// A command too long for exec runs as "TOOL @FILE", its words in a response
// file of the run's own; under -K the file is kept as an argument file is.
char *const *response_file_command(const char *command, char *const *argv, int32_t slot,
                                   char *(&file_argv)[3]) {
  const std::string text = response_file_text(argv);
  if (drv_keep_argfiles_flag) write_kept_argfile(kept_argfile_name(command, slot), text);
  return own_argfile_command(argv[0], temp_name("arg"), text, file_argv);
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

char *quote_string_arg_if_necessary(const char *text) {
  if (std::strlen(text) >= ARGFILE_ARG_LIMIT) {
    error(msg::argument_too_long, text);
    driver_exit(1);
  }
  return std::strchr(text, ' ') != nullptr ? quoted(text) : drv_strdup(text);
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
