// The tools' output bound for the diagnostics file: the private files that
// hold it, by child, and their handing on through the engine. The files are
// made and the children started by spawn.cpp.

#include "driver/services/tool_output.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <optional>
#include <string>
#include <vector>

#include "diag/diag.h"

namespace {

std::optional<std::string> diag_file;

struct pending_output {
  pid_t pid;
  std::string file;
};
std::vector<pending_output> pending;  // in the order noted

// The file's bytes as they stand, through the engine's write path.
void hand_on_file(const std::string &file) {
  const int fd = open(file.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
  if (fd >= 0) {
    char buffer[1 << 16];
    for (;;) {
      const ssize_t n = read(fd, buffer, sizeof buffer);
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) break;
      DIAG_Write_Text(buffer, static_cast<size_t>(n));
    }
    close(fd);
  }
  unlink(file.c_str());
}

// Taken off the list before it is handed on: an exit while it is under way
// hands on only the others.
void hand_on_entry(std::vector<pending_output>::iterator entry) {
  const std::string file = std::move(entry->file);
  pending.erase(entry);
  hand_on_file(file);
}

}  // namespace

void set_tools_diag_file(const char *name) {
  diag_file = name != nullptr ? std::optional<std::string>(name) : std::nullopt;
}

bool is_tools_diag_file(const char *path) {
  return diag_file.has_value() && path != nullptr && *diag_file == path;
}

void note_tool_output(pid_t pid, const char *file) { pending.push_back({pid, file}); }

void hand_on_tool_output(pid_t pid) {
  for (auto entry = pending.begin(); entry != pending.end(); ++entry) {
    if (entry->pid != pid) continue;
    hand_on_entry(entry);
    return;
  }
}

void hand_on_all_tool_output() {
  while (!pending.empty()) hand_on_entry(pending.begin());
}
