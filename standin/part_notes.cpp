// The notes between a stand-in that places a helper's output and the
// keeper that stands by meanwhile (part_notes.hpp). What the keeper does
// with them is in keeper.cpp, the placing in place_output.cpp.

#include "part_notes.hpp"

#include "descriptors.hpp"

#include <cerrno>
#include <sys/socket.h>
#include <sys/stat.h>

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

} // namespace

// The name goes first, so that no moment is left in which the stand-in can
// die with a part the keeper knows nothing of.
void note_part_name(const std::string &path) {
  if (placing_notes >= 0)
    send_note({PartNote::Kind::name, 0, 0, path.size()}, path);
}

// Tells the keeper standing by which part is made, so that it removes it
// should the stand-in die, if it is still that file.
void note_part(const std::string &path, int fd) {
  struct stat made {};
  if (placing_notes < 0 || ::fstat(fd, &made) != 0)
    return;
  send_note({PartNote::Kind::part, made.st_dev, made.st_ino, path.size()},
            path);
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
