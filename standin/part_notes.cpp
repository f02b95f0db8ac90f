// The notes between a stand-in that places a helper's output and the
// keeper that stands by meanwhile (part_notes.hpp). What the keeper does
// with them is in keeper.cpp, the placing in place_output.cpp.

#include "part_notes.hpp"

#include "descriptors.hpp"
#include "util/driver_name.h"
#include "util/part_note.h"

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <sys/socket.h>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>

namespace standin {

int placing_notes = -1;

namespace {

// A note goes over a socket whose peer, the keeper, may have been killed:
// the send then fails with EPIPE, and no SIGPIPE ends a good run.
void send_all(const char *data, size_t size) {
  while (size > 0) {
    const ssize_t sent = ::send(placing_notes, data, size, MSG_NOSIGNAL);
    if (sent < 0 && errno == EINTR)
      continue;
    if (sent <= 0)
      return;
    data += sent;
    size -= static_cast<size_t>(sent);
  }
}

void send_note(const PartNote &note, const std::string &path) {
  std::string message(reinterpret_cast<const char *>(&note), sizeof note);
  message += path;
  send_all(message.data(), message.size());
}

// The driver's note of the part being made, empty when none: one at a
// time, each new one made before the last goes, so that no moment is left
// in which a part exists unnoted.
std::string driver_note;

// Where the driver takes the notes: the TMPDIR it gives the stand-in. A
// stand-in run by hand leaves none.
const char *driver_notes_dir() {
  const char *dir = std::getenv("TMPDIR");
  if (std::getenv(kDriverNameVariable) == nullptr || dir == nullptr ||
      *dir == '\0')
    return nullptr;
  return dir;
}

void note_for_driver(part_note note) {
  const char *dir = driver_notes_dir();
  if (dir == nullptr)
    return;
  std::error_code failed;
  note.path = std::filesystem::absolute(note.path, failed);
  if (failed)
    return;
  static unsigned serial = 0;
  const std::string made = leave_part_note(dir, ::getpid(), ++serial, note);
  if (made.empty())
    return;
  forget_part_notes();
  driver_note = made;
}

} // namespace

void forget_part_notes() {
  if (driver_note.empty())
    return;
  ::unlink(driver_note.c_str());
  driver_note.clear();
}

// The name goes first, so that no moment is left in which the stand-in can
// die with a part the keeper knows nothing of.
void note_part_name(const std::string &path) {
  if (placing_notes >= 0)
    send_note({PartNote::Kind::name, 0, 0, path.size()}, path);
  note_for_driver({path});
}

// Tells the keeper standing by which part is made, so that it removes it
// should the stand-in die, if it is still that file.
void note_part(const std::string &path, int fd) {
  struct stat made {};
  if (::fstat(fd, &made) != 0)
    return;
  if (placing_notes >= 0)
    send_note({PartNote::Kind::part, made.st_dev, made.st_ino, path.size()},
              path);
  note_for_driver({path, true, made.st_dev, made.st_ino});
}

// Tells the keeper standing by that the output is placed, or failed.
void tell_placed() {
  const PartNote done{};
  send_all(reinterpret_cast<const char *>(&done), sizeof done);
  placing_notes = -1;
}

// A note and the name that follows it; false once the stand-in has gone.
bool read_note(int fd, PartNote &note, std::string &name) {
  if (!read_all(fd, &note, sizeof note))
    return false;
  if (note.kind == PartNote::Kind::done)
    return true;
  std::string text(note.length, '\0');
  if (note.length > 4096 || !read_all(fd, text.data(), text.size()))
    return false;
  name = std::move(text);
  return true;
}

} // namespace standin
