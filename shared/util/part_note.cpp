// Notes of the parts beside outputs (part_note.h).
#include "util/part_note.h"

#include <dirent.h>
#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <string_view>

namespace {

// ".part-PID-SERIAL" for a part noted by name, with "-DEV-INO" after it
// once the part is made.
constexpr std::string_view kNotePrefix = ".part-";

// The note's fields after the prefix, in decimal; false for a name that is
// no note.
bool read_fields(std::string_view name, unsigned long long *fields, int &count) {
  if (name.substr(0, kNotePrefix.size()) != kNotePrefix) return false;
  name.remove_prefix(kNotePrefix.size());
  count = 0;
  while (!name.empty() && count < 4) {
    const size_t dash = name.find('-');
    const std::string field(name.substr(0, dash));
    if (field.empty() || field.find_first_not_of("0123456789") != std::string::npos) return false;
    errno = 0;
    fields[count++] = std::strtoull(field.c_str(), nullptr, 10);
    if (errno != 0) return false;
    name = dash == std::string_view::npos ? std::string_view() : name.substr(dash + 1);
  }
  return name.empty() && (count == 2 || count == 4);
}

// Whether the process `pid` lives (its id may be another's by now, which
// only keeps a note longer).
bool lives(unsigned long long pid) {
  return pid <= INT_MAX && (kill(static_cast<pid_t>(pid), 0) == 0 || errno == EPERM);
}

// The note named `name` in `dir`, read back; false for anything else, and
// with `ended_only` for the note of a process that lives.
bool read_note(const std::string &dir, const char *name, bool ended_only, part_note &note) {
  unsigned long long fields[4];
  int count = 0;
  if (!read_fields(name, fields, count) || (ended_only && lives(fields[0]))) return false;
  char target[PATH_MAX];
  const ssize_t length = readlink((dir + "/" + name).c_str(), target, sizeof target);
  if (length <= 0 || static_cast<size_t>(length) >= sizeof target) return false;
  note.path.assign(target, static_cast<size_t>(length));
  note.made = count == 4;
  note.dev = note.made ? static_cast<dev_t>(fields[2]) : 0;
  note.ino = note.made ? static_cast<ino_t>(fields[3]) : 0;
  return note.path[0] == '/';
}

}  // namespace

bool is_noted_part(const part_note &note, const struct stat &found) {
  if (note.made) return found.st_dev == note.dev && found.st_ino == note.ino;
  return S_ISREG(found.st_mode) && found.st_uid == geteuid() && found.st_size == 0;
}

std::string leave_part_note(const std::string &dir, pid_t pid, unsigned serial,
                            const part_note &note) {
  std::string name =
      dir + "/" + std::string(kNotePrefix) + std::to_string(pid) + "-" + std::to_string(serial);
  if (note.made)
    name += "-" + std::to_string(static_cast<unsigned long long>(note.dev)) + "-" +
            std::to_string(static_cast<unsigned long long>(note.ino));
  if (note.path.empty() || note.path[0] != '/' || symlink(note.path.c_str(), name.c_str()) != 0)
    return {};
  return name;
}

void remove_noted_parts(const std::string &dir, bool ended_only) {
  DIR *d = opendir(dir.c_str());
  if (d == nullptr) return;
  while (const dirent *entry = readdir(d)) {
    part_note note;
    if (!read_note(dir, entry->d_name, ended_only, note)) continue;
    struct stat found;
    if (lstat(note.path.c_str(), &found) == 0 && is_noted_part(note, found))
      unlink(note.path.c_str());
    unlink((dir + "/" + entry->d_name).c_str());
  }
  closedir(d);
}
