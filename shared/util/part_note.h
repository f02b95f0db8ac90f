// The notes by which a stand-in names each part it makes beside an output
// (a file of its own, renamed over the output's name once whole) in the
// directory its driver gives it as TMPDIR, so that the driver, which
// outlives a stand-in killed with its keeper, removes the part it left. A
// note is a symbolic link made whole at once, whose target is the part's
// absolute path and whose name says what is known of the part.
#pragma once

#include <sys/stat.h>
#include <sys/types.h>

#include <string>

// A part as its maker notes it: by name before its open (made false), and
// once made by its device and inode, so that only that very file is ever
// taken for it.
struct part_note {
  std::string path;
  bool made = false;
  dev_t dev = 0;
  ino_t ino = 0;
};

// Whether `found`, under the noted part's name, is the part its maker left:
// the file noted once made, or, noted before it was made, an empty regular
// file of this user (the maker died between its open and the note of the
// part). Anything else under the name is another's and stays.
bool is_noted_part(const part_note &note, const struct stat &found);

// Leaves the note of `note` in `dir` under a name of the noting process
// (`pid`) and its `serial`, never used twice by one process; the note's
// path, or empty when it cannot be made. Reports nothing.
std::string leave_part_note(const std::string &dir, pid_t pid, unsigned serial,
                            const part_note &note);

// Removes every part that a note in `dir` names and that is still the part
// noted, and the notes; nothing else in `dir`. With `ended_only`, only
// those whose noting process no longer lives: a live one may still be
// placing its part. Reports nothing.
void remove_noted_parts(const std::string &dir, bool ended_only = false);
