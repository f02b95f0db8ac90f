// A process's start time from /proc (proc_stat.h).
#include "util/proc_stat.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <climits>

#include "util/digits.h"

namespace {

// Reads the stat file at `path` into `text`, setting `got` to its length;
// 0, or the errno of the open or the read that failed.
int read_stat(const char *path, char (&text)[1024], size_t &got) {
  const int fd = open(path, O_RDONLY | O_CLOEXEC);
  if (fd < 0) return errno;
  const ssize_t n = read(fd, text, sizeof text);
  const int failed = n < 0 ? errno : 0;
  close(fd);
  got = n > 0 ? static_cast<size_t>(n) : 0;
  return failed;
}

}  // namespace

pid_t id_in(std::string_view stat) {
  unsigned long long id = 0;
  const auto blank = stat.find(' ');
  if (blank == std::string_view::npos || !digits_value(stat.substr(0, blank), id) || id > INT_MAX)
    return 0;
  return static_cast<pid_t>(id);
}

unsigned long long start_time_in(std::string_view stat) {
  const auto name_end = stat.rfind(')');
  if (name_end == std::string_view::npos) return 0;
  std::string_view rest = stat.substr(name_end + 1);
  for (int field = 3; field <= 22; ++field) {
    if (rest.empty() || rest.front() != ' ') return 0;
    rest.remove_prefix(1);
    const auto end = rest.find(' ');
    if (end == std::string_view::npos) return 0;  // the field is cut short, or the last
    const std::string_view value = rest.substr(0, end);
    rest.remove_prefix(end);
    if (field == 3 && (value == "Z" || value == "X")) return 0;
    unsigned long long start = 0;
    if (field == 22) return digits_value(value, start) ? start : 0;
  }
  return 0;
}

int read_start_time(const char *stat_path, unsigned long long &start) {
  char text[1024];
  size_t got = 0;
  const int failed = read_stat(stat_path, text, got);
  start = failed == 0 ? start_time_in({text, got}) : 0;
  return failed;
}

unsigned long long own_start_time() {
  char text[1024];
  size_t got = 0;
  if (read_stat("/proc/self/stat", text, got) != 0) return 0;
  const std::string_view stat(text, got);
  return id_in(stat) == getpid() ? start_time_in(stat) : 0;
}
