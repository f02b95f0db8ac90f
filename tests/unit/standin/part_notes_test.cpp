// The notes by which a stand-in names the parts it makes beside its outputs
// to the driver that runs it, and the driver's removal of what they name:
// only the very part noted, only once its maker has ended when asked so.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>
#include <vector>

#include "part_notes.hpp"
#include "standin/scratch.h"
#include "util/driver_name.h"
#include "util/part_note.h"

namespace {

namespace fs = std::filesystem;

// The test's own directory, with a folder of notes in it.
class NoteScratch : public Scratch {
 public:
  NoteScratch() { fs::create_directory(notes()); }
  std::string notes() const { return *this / "notes"; }
};

void make_file(const std::string &path, const std::string &text = "") {
  std::ofstream(path) << text;
}

bool exists(const std::string &path) {
  struct stat st;
  return lstat(path.c_str(), &st) == 0;
}

part_note made_note(const std::string &path) {
  struct stat st {};
  lstat(path.c_str(), &st);
  return {path, true, st.st_dev, st.st_ino};
}

std::vector<std::string> names_in(const std::string &dir) {
  std::vector<std::string> names;
  for (const auto &entry : fs::directory_iterator(dir)) names.push_back(entry.path().filename());
  return names;
}

// The id of a process that has ended and been reaped.
pid_t ended_process() {
  const pid_t pid = fork();
  if (pid == 0) _exit(0);
  waitpid(pid, nullptr, 0);
  return pid;
}

}  // namespace

TEST(PartNotes, TheDriverRemovesOnlyThePartNoted) {
  NoteScratch s;
  const pid_t me = getpid();
  // The part noted once made: removed.
  make_file(s / ".brennAAAAAA", "half");
  ASSERT_FALSE(leave_part_note(s.notes(), me, 1, made_note(s / ".brennAAAAAA")).empty());
  // Its name holds another file by now (the part was placed, and the name
  // taken again): it stays.
  make_file(s / ".brennBBBBBB", "half");
  ASSERT_FALSE(leave_part_note(s.notes(), me, 2, made_note(s / ".brennBBBBBB")).empty());
  fs::rename(s / ".brennBBBBBB", s / "b.o");
  make_file(s / "new", "the user's");
  fs::rename(s / "new", s / ".brennBBBBBB");
  // Noted by name before its open: an empty file goes, a full one stays.
  make_file(s / ".brennCCCCCC");
  ASSERT_FALSE(leave_part_note(s.notes(), me, 3, {s / ".brennCCCCCC"}).empty());
  make_file(s / ".brennDDDDDD", "the user's");
  ASSERT_FALSE(leave_part_note(s.notes(), me, 4, {s / ".brennDDDDDD"}).empty());
  // What else the directory holds is not a note.
  fs::create_directory(s.notes() + "/brennEEEEEE");
  make_file(s.notes() + "/.part-x", "");

  remove_noted_parts(s.notes());
  EXPECT_FALSE(exists(s / ".brennAAAAAA"));
  EXPECT_TRUE(exists(s / ".brennBBBBBB"));
  EXPECT_FALSE(exists(s / ".brennCCCCCC"));
  EXPECT_TRUE(exists(s / ".brennDDDDDD"));
  std::vector<std::string> left = names_in(s.notes());
  std::sort(left.begin(), left.end());
  EXPECT_EQ(left, (std::vector<std::string>{".part-x", "brennEEEEEE"}));
}

TEST(PartNotes, ARelativePathIsNoNote) {
  NoteScratch s;
  EXPECT_TRUE(leave_part_note(s.notes(), getpid(), 1, {".brennAAAAAA"}).empty());
  EXPECT_TRUE(names_in(s.notes()).empty());
}

TEST(PartNotes, OnlyThoseOfEndedMakersWhenAsked) {
  NoteScratch s;
  make_file(s / ".brennLIVING", "half");
  make_file(s / ".brennENDEDX", "half");
  leave_part_note(s.notes(), getpid(), 1, made_note(s / ".brennLIVING"));
  leave_part_note(s.notes(), ended_process(), 1, made_note(s / ".brennENDEDX"));
  remove_noted_parts(s.notes(), true);
  EXPECT_TRUE(exists(s / ".brennLIVING"));
  EXPECT_FALSE(exists(s / ".brennENDEDX"));
  EXPECT_EQ(names_in(s.notes()).size(), 1u);
  remove_noted_parts(s.notes());
  EXPECT_FALSE(exists(s / ".brennLIVING"));
  EXPECT_TRUE(names_in(s.notes()).empty());
}

namespace {

// In a child: a stand-in that a driver runs notes a part by name, then as
// made, one note at a time, and forgets it once placed; the note of the
// part made names it so that the driver removes it. Exits with the number
// of the first check that failed, 0 when all held.
[[noreturn]] void notes_a_part(const NoteScratch &s, bool by_driver) {
  if (by_driver) setenv(kDriverNameVariable, "1:0", 1);
  setenv("TMPDIR", s.notes().c_str(), 1);
  const std::string part = s / ".brennAAAAAA";
  standin::note_part_name(part);
  if (names_in(s.notes()).size() != (by_driver ? 1u : 0u)) _exit(1);
  const int fd = open(part.c_str(), O_CREAT | O_EXCL | O_WRONLY, 0666);
  standin::note_part(part, fd);
  close(fd);
  if (names_in(s.notes()).size() != (by_driver ? 1u : 0u)) _exit(2);
  if (by_driver) {
    remove_noted_parts(s.notes());
    if (exists(part) || !names_in(s.notes()).empty()) _exit(3);
  }
  standin::note_part_name(part);
  standin::forget_part_notes();
  if (!names_in(s.notes()).empty()) _exit(4);
  _exit(0);
}

}  // namespace

TEST(PartNotesDeathTest, AStandInRunByADriverNotesItsPartsForIt) {
  NoteScratch s;
  EXPECT_EXIT(notes_a_part(s, true), testing::ExitedWithCode(0), "");
  EXPECT_EXIT(notes_a_part(s, false), testing::ExitedWithCode(0), "");
}
