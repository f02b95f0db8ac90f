// Where a stand-in's output lands for each kind of name it is given: a
// file renamed over a regular file, a link or a name not there; written in
// place into a device or a descriptor's file; refused for a directory or a
// pipe without a reader, at once. And which names stand for a descriptor.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <system_error>

#include "place_output.hpp"
#include "standin/scratch.h"
#include "toolkit.hpp"

namespace {

namespace fs = std::filesystem;

std::string text_of(const std::string &path) {
  std::ifstream in(path);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

void write_text(const std::string &path, const std::string &text) { std::ofstream(path) << text; }

ino_t inode_of(const std::string &path) {
  struct stat found {};
  return ::lstat(path.c_str(), &found) == 0 ? found.st_ino : 0;
}

// The name holds the text written, in a file made as a new file is made
// (mode 0666 under the umask 022 of the test), not one written in place.
void expect_new_file(const std::string &name) {
  EXPECT_EQ(text_of(name), "new\n");
  struct stat made {};
  ASSERT_EQ(::stat(name.c_str(), &made), 0);
  EXPECT_EQ(made.st_mode & 07777, 0644u) << name;
}

// A name to write to, how it is made, and what must hold after the write.
struct PlacingCase {
  const char *kind;
  std::function<std::string(const Scratch &)> make;  // the name written to
  bool placed;
  const char *message;  // the start of what is reported after "test: "
  std::function<void(const Scratch &, const std::string &)> check;
};

const PlacingCase placing_cases[] = {
    {"regular file",
     [](const Scratch &s) {
       write_text(s / "out", "old\n");
       return s / "out";
     },
     true, "",
     [](const Scratch &s, const std::string &name) {
       EXPECT_EQ(text_of(name), "new\n");
       EXPECT_EQ(std::distance(fs::directory_iterator(s.path()), fs::directory_iterator{}), 1);
     }},
    {"no file", [](const Scratch &s) { return s / "out"; }, true, "",
     [](const Scratch &, const std::string &name) { expect_new_file(name); }},
    {"symlink to a file",
     [](const Scratch &s) {
       write_text(s / "target", "old\n");
       fs::create_symlink(s / "target", s / "out");
       return s / "out";
     },
     true, "",
     [](const Scratch &s, const std::string &name) {
       EXPECT_FALSE(fs::is_symlink(name)) << "the link is replaced";
       EXPECT_EQ(text_of(name), "new\n");
       EXPECT_EQ(text_of(s / "target"), "old\n") << "never written through";
     }},
    {"symlink to a directory",
     [](const Scratch &s) {
       fs::create_directory(s / "dir");
       fs::create_directory_symlink(s / "dir", s / "out");
       return s / "out";
     },
     true, "",
     [](const Scratch &s, const std::string &name) {
       EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(name)));
       EXPECT_EQ(text_of(name), "new\n");
       EXPECT_TRUE(fs::is_empty(s / "dir"));
     }},
    {"hard link",
     [](const Scratch &s) {
       write_text(s / "other", "old\n");
       fs::create_hard_link(s / "other", s / "out");
       return s / "out";
     },
     true, "",
     [](const Scratch &s, const std::string &name) {
       EXPECT_EQ(text_of(name), "new\n");
       EXPECT_EQ(text_of(s / "other"), "old\n") << "the other name keeps its file";
     }},
    {"read-only file in a writable directory",
     [](const Scratch &s) {
       write_text(s / "out", "old\n");
       fs::permissions(s / "out", fs::perms::owner_read | fs::perms::group_read);
       return s / "out";
     },
     true, "", [](const Scratch &, const std::string &name) { expect_new_file(name); }},
    // Reached through a link of the scratch directory, so that a fault
    // here replaces the link and never the system's device.
    {"character device",
     [](const Scratch &s) {
       fs::create_symlink("/dev/null", s / "null");
       return s / "null";
     },
     true, "",
     [](const Scratch &, const std::string &name) {
       EXPECT_TRUE(fs::is_symlink(name)) << "written where it is";
       EXPECT_TRUE(fs::is_character_file("/dev/null"));
     }},
    {"directory",
     [](const Scratch &s) {
       fs::create_directory(s / "out");
       return s / "out";
     },
     false, "can't create ",
     [](const Scratch &, const std::string &name) { EXPECT_TRUE(fs::is_directory(name)); }},
    {"pipe without a reader",
     [](const Scratch &s) {
       EXPECT_EQ(::mkfifo((s / "out").c_str(), 0600), 0);
       return s / "out";
     },
     false, "can't create ",
     [](const Scratch &, const std::string &name) { EXPECT_TRUE(fs::is_fifo(name)); }},
};

class Placing : public testing::TestWithParam<PlacingCase> {
 protected:
  void SetUp() override { saved_umask_ = ::umask(022); }
  void TearDown() override { ::umask(saved_umask_); }

 private:
  mode_t saved_umask_ = 0;
};

TEST_P(Placing, EachKindOfName) {
  const PlacingCase &c = GetParam();
  const Scratch scratch;
  ASSERT_FALSE(scratch.path().empty());
  const std::string name = c.make(scratch);
  testing::internal::CaptureStderr();
  const bool placed = standin::write_file("test", name, "new\n");
  const std::string said = testing::internal::GetCapturedStderr();
  EXPECT_EQ(placed, c.placed);
  if (*c.message == '\0')
    EXPECT_EQ(said, "");
  else
    EXPECT_EQ(said.rfind(std::string("test: ") + c.message + name + ": ", 0), 0u) << said;
  c.check(scratch, name);
  // A part left beside the name would show as a hidden file.
  for (const auto &entry : fs::directory_iterator(scratch.path()))
    EXPECT_NE(entry.path().filename().string().rfind(".test", 0), 0u) << entry.path();
}

INSTANTIATE_TEST_SUITE_P(Names, Placing, testing::ValuesIn(placing_cases),
                         [](const testing::TestParamInfo<PlacingCase> &info) {
                           std::string name = info.param.kind;
                           for (char &ch : name)
                             if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
                           return name;
                         });

// A name that stands for a descriptor is written into the descriptor's
// file, which keeps its inode: standard output sent into a file, or a
// descriptor handed over by number.
TEST(PlacingDescriptor, WritesTheDescriptorsFile) {
  const Scratch scratch;
  const std::string file = scratch / "log";
  write_text(file, "old text that is longer\n");
  const ino_t inode = inode_of(file);
  const int fd = ::open(file.c_str(), O_WRONLY);
  ASSERT_GE(fd, 0);
  EXPECT_TRUE(standin::write_file("test", "/dev/fd/" + std::to_string(fd), "new\n"));
  EXPECT_EQ(text_of(file), "new\n") << "truncated as written";
  EXPECT_EQ(inode_of(file), inode);

  const int saved_stdout = ::dup(STDOUT_FILENO);
  ASSERT_GE(::dup2(fd, STDOUT_FILENO), 0);
  const bool placed = standin::write_file("test", "/dev/stdout", "out\n");
  ::dup2(saved_stdout, STDOUT_FILENO);
  ::close(saved_stdout);
  ::close(fd);
  EXPECT_TRUE(placed);
  EXPECT_EQ(text_of(file), "out\n");
  EXPECT_EQ(inode_of(file), inode);
  EXPECT_TRUE(fs::is_symlink("/dev/stdout") || fs::is_character_file("/dev/stdout"));
}

TEST(NamesADescriptor, ByEachRoute) {
  const Scratch scratch;
  write_text(scratch / "file", "");
  const int fd = ::open((scratch / "file").c_str(), O_RDONLY);
  ASSERT_GE(fd, 0);
  const std::string by_number = "/dev/fd/" + std::to_string(fd);
  fs::create_symlink(by_number, scratch / "link");
  const struct {
    std::string name;
    bool descriptor;
  } cases[] = {
      {"/dev/stdout", true},
      {by_number, true},
      {"/proc/self/fd/" + std::to_string(fd), true},
      {scratch / "link", true},
      {scratch / "file", false},
      {scratch / "missing", false},
      {"/dev/null", false},
  };
  for (const auto &c : cases)
    EXPECT_EQ(standin::names_a_descriptor(c.name), c.descriptor) << c.name;
  ::close(fd);
}

}  // namespace
