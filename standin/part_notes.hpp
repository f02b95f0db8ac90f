// The notes a stand-in sends the keeper that stands by while it puts a
// helper's output in place (keeper.hpp): which part it made beside the
// output's name, and when it is done, so that a keeper whose stand-in dies
// meanwhile removes the part. A stand-in that a driver runs leaves the same
// notes of every part it makes for the driver too (util/part_note.h), in
// the directory the driver gives it as TMPDIR, so that a part stays behind
// neither when the keeper dies with the stand-in (both killed by one
// command) nor when no keeper stands by. The placing itself is in
// place_output.hpp. Nothing here reports, and nothing ends the process.
#pragma once

#include <cstddef>
#include <string>
#include <sys/types.h>

namespace standin {

// What the stand-in tells the keeper that stands by while it puts a
// helper's output in place: the name it is about to make a part under, the
// part it has made (the name follows either note), or that it is done.
struct PartNote {
  enum class Kind : unsigned char { name, part, done };
  Kind kind = Kind::done;
  dev_t dev = 0;
  ino_t ino = 0;
  size_t length = 0; // of the name that follows
};

// The socket to the keeper that stands by, while an output is placed; -1
// when none does.
extern int placing_notes;

// Tells the keeper standing by, and the driver, that a part is about to be
// made under `path`, so that a stand-in killed before note_part leaves no
// empty part; the keeper only when one stands by.
void note_part_name(const std::string &path);

// Tells the keeper standing by, and the driver, that the part `path`, open
// as fd, is made. A note that cannot be sent or left is not told.
void note_part(const std::string &path, int fd);

// The part is placed, or removed: the driver's note of it goes.
void forget_part_notes();

// Tells the keeper standing by that the output is placed, or failed, and
// the run's files are removed, and forgets the socket. A keeper that is
// gone is not told, and the stand-in goes on.
void tell_placed();

// Reads a note, and into `name` the part's name that follows it; false once
// the stand-in has gone (the socket closed unsaid) or the note is no note.
bool read_note(int fd, PartNote &note, std::string &name);

} // namespace standin
