// The argument files and response files the tools read (described in
// tool_files.h): their text, the refusal of a word they cannot carry, the
// kernel's limits that call for a response file, and the files themselves,
// the run's own and the copy kept for the user.

#include "driver/tools/tool_files.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <climits>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string_view>

#include "driver/base/argvects.h"
#include "driver/base/drvmsg.h"
#include "driver/base/strings_paths.h"
#include "driver/files/kept_files.h"
#include "driver/files/tempfiles.h"
#include "driver/run/orderly_exit.h"
#include "driver/run/run_settings.h"
#include "driver/tools/waitstack.h"
#include "env/env_vars.h"

namespace {

// Jobs of the job table whose kept argument file had no number of its own.
int32_t kept_slot_jobs = 0;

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

bool has_line_break(std::string_view text) { return text.find_first_of("\n\r") != text.npos; }

// Whether `word` holds a field of `value` (a ":"-list; a plain path is one
// field) that carries a line break.
bool holds_broken_field(std::string_view word, std::string_view value) {
  while (!value.empty()) {
    const size_t end = value.find(':');
    const std::string_view field = value.substr(0, end);
    if (has_line_break(field) && word.find(field) != word.npos) return true;
    if (end == value.npos) break;
    value.remove_prefix(end + 1);
  }
  return false;
}

[[noreturn]] void refuse_env_line_break(const char *variable) {
  error(msg::env_var_line_break, variable);
  driver_exit(1);
}

// The refusal names the environment variable the line break came from,
// when one did, rather than a temporary the user never named.
[[noreturn]] void refuse_line_break(const char *name, const char *arg) {
  if (const char *variable = line_break_variable(arg)) refuse_env_line_break(variable);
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

// However large the stack limit, the kernel gives an exec's words at most
// three quarters of its default 8 MiB stack.
constexpr size_t kKernelArgSpaceCap = 6 * 1024 * 1024;
// The longest word the kernel copies is 32 pages, its terminating null
// included.
constexpr long kMaxArgPages = 32;

size_t arg_space() {
  const long max = sysconf(_SC_ARG_MAX);
  // Without an answer, the space the kernel has always given.
  const size_t space = max > 0 ? static_cast<size_t>(max) : 32 * 4096;
  return std::min(space, kKernelArgSpaceCap);
}

size_t longest_word() {
  const long page = sysconf(_SC_PAGESIZE);
  return static_cast<size_t>(kMaxArgPages * (page > 0 ? page : 4096));
}

// Adds the bytes the words of `list` take on the new stack, a pointer each
// included; false when one word alone is longer than `word_limit`.
bool add_words(char *const *list, size_t word_limit, size_t &bytes) {
  for (; list != nullptr && *list != nullptr; ++list) {
    const size_t size = std::strlen(*list) + 1;
    if (size > word_limit) return false;
    bytes += size + sizeof(char *);
  }
  return true;
}

}  // namespace

// A tool that runs reads a file of this run's own; a kept copy alone
// serves the levels that only write argument files.
char *const *argfile_command(const char *command, char *const *argv, int32_t mode, int32_t slot,
                             char *(&file_argv)[3]) {
  const bool kept = drv_keep_argfiles_flag != 0;
  char *kept_name = kept ? kept_argfile_name(command, slot) : nullptr;
  char *name = !kept || echo_level::runs(drv_trace_level) ? temp_name("arg") : nullptr;
  check_argfile_args(kept ? kept_name : name, argv, mode);
  const std::string text = argfile_text(argv, mode);
  if (kept) write_kept_argfile(kept_name, text);
  if (name == nullptr) return argv;
  return own_argfile_command(argv[0], name, text, file_argv);
}

char *const *response_file_command(const char *command, char *const *argv, int32_t slot,
                                   char *(&file_argv)[3]) {
  const std::string text = response_file_text(argv);
  if (drv_keep_argfiles_flag) write_kept_argfile(kept_argfile_name(command, slot), text);
  return own_argfile_command(argv[0], temp_name("arg"), text, file_argv);
}

char *quote_string_arg_if_necessary(const char *text) {
  if (std::strlen(text) >= ARGFILE_ARG_LIMIT) {
    error(msg::argument_too_long, text);
    driver_exit(1);
  }
  return std::strchr(text, ' ') != nullptr ? quoted(text) : drv_strdup(text);
}

const char *line_break_variable(const char *word) {
  // Every row, whatever its mark: a value that reaches no word is held by
  // none, and a row marked wrongly is still named.
  for (const env_row &row : env_rows) {
    const char *value = env_value(row.var);
    if (value != nullptr && holds_broken_field(word, value)) return row.name;
  }
  return nullptr;
}

void check_env_line_breaks(char *const *argv) {
  for (int i = 1; argv[i] != nullptr; i++) {
    if (std::strpbrk(argv[i], "\n\r") == nullptr) continue;
    if (const char *variable = line_break_variable(argv[i])) refuse_env_line_break(variable);
  }
}

bool exceeds_exec_limits(char *const *argv) {
  const size_t word_limit = longest_word();
  // The kernel copies the program's path too; one found on PATH gets a
  // directory in front of its name.
  size_t bytes = std::strlen(argv[0]) + 1 + PATH_MAX;
  if (!add_words(argv, word_limit, bytes)) return true;
  // A variable too long fails the exec whatever the words: a response file
  // would not help, so only its bytes count.
  add_words(env_entries(), SIZE_MAX, bytes);
  return bytes > arg_space();
}

std::string response_file_text(char *const *argv) {
  constexpr std::string_view kQuoted = " \t\n\v\f\r'\"\\";
  std::string text;
  for (int i = 1; argv[i] != nullptr; i++) {
    const char *word = argv[i];
    if (*word == '\0') text += "\"\"";
    for (const char *c = word; *c != '\0'; ++c) {
      if (kQuoted.find(*c) != std::string_view::npos) text += '\\';
      text += *c;
    }
    text += '\n';
  }
  return text;
}
