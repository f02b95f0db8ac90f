// A process's start time from /proc (proc_stat.h).
#include "util/proc_stat.h"

#include <fcntl.h>
#include <unistd.h>

bool digits_value(std::string_view text, unsigned long long &value) {
  if (text.empty() || text.size() > 19) return false;
  value = 0;
  for (const char c : text) {
    if (c < '0' || c > '9') return false;
    value = value * 10 + static_cast<unsigned long long>(c - '0');
  }
  return true;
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

unsigned long long start_time_of(const char *stat_path) {
  const int fd = open(stat_path, O_RDONLY | O_CLOEXEC);
  if (fd < 0) return 0;
  char text[1024];
  const ssize_t got = read(fd, text, sizeof text);
  close(fd);
  return got > 0 ? start_time_in({text, static_cast<size_t>(got)}) : 0;
}
