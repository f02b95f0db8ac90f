// Files kept under fixed names: each made whole beside its name and renamed
// into place, a symbolic link under the name refused, and no part left
// behind whatever happens.
#include <dirent.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "driver/files/kept_files.h"
#include "files/scratch_dirs.h"

namespace {

std::string contents(const std::string &path) {
  std::ifstream in(path);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

std::vector<std::string> entries(const std::string &dir) {
  std::vector<std::string> names;
  DIR *d = opendir(dir.c_str());
  while (dirent *e = d != nullptr ? readdir(d) : nullptr)
    if (std::strcmp(e->d_name, ".") != 0 && std::strcmp(e->d_name, "..") != 0)
      names.emplace_back(e->d_name);  // a part may start with "."
  if (d != nullptr) closedir(d);
  std::sort(names.begin(), names.end());
  return names;
}

ino_t inode(const std::string &path) {
  struct stat st {};
  lstat(path.c_str(), &st);
  return st.st_ino;
}

struct keep_case {
  const char *what;
  const char *before;  // the kept name's file beforehand: null none, "->" a link to victim
  const char *from;    // the file copied, relative to the directory; null: keep_text
  kept_result result;
  std::vector<std::string> left;  // the directory's entries afterwards
};

TEST(KeptFiles, MadeBesideAndRenamedIntoPlace) {
  const keep_case cases[] = {
      // clang-format off
      {"a new text", nullptr, nullptr, kept_result::placed, {"kept", "source", "victim"}},
      {"a copy over an old file", "old", "source", kept_result::placed, {"kept", "source", "victim"}},
      {"over a planted link", "->", "source", kept_result::is_link, {"kept", "source", "victim"}},
      {"a copy of a missing file", "old", "missing", kept_result::not_written, {"kept", "source", "victim"}},
      // clang-format on
  };
  for (const keep_case &c : cases) {
    const std::string dir = scratch_dir();
    const std::string kept = dir + "/kept";
    write_file(dir + "/source", "the run's own\n");
    write_file(dir + "/victim", "the user's\n");
    if (c.before != nullptr && std::string(c.before) == "->")
      symlink("victim", kept.c_str());
    else if (c.before != nullptr)
      write_file(kept, c.before);
    const ino_t was = inode(kept);
    const kept_result got = c.from == nullptr
                                ? keep_text(kept.c_str(), "the run's own\n")
                                : keep_copy(kept.c_str(), (dir + "/" + c.from).c_str());
    EXPECT_EQ(got, c.result) << c.what;
    EXPECT_EQ(entries(dir), c.left) << c.what;
    EXPECT_EQ(contents(dir + "/victim"), "the user's\n") << c.what;
    if (c.result == kept_result::placed) {
      EXPECT_EQ(contents(kept), "the run's own\n") << c.what;
      EXPECT_NE(inode(kept), was) << c.what << ": renamed into place, never written in place";
    } else {
      EXPECT_EQ(inode(kept), was) << c.what << ": left as it was";
    }
  }
  EXPECT_EQ(keep_text("/no/such/dir/kept", "x"), kept_result::not_opened);
  EXPECT_EQ(errno, ENOENT);
}

// The part has a short name of its own, so a kept name as long as the
// directory takes is kept; a failure leaves its cause in errno.
TEST(KeptFiles, LongestNameKeptAndFailureCauseLeft) {
  const std::string dir = scratch_dir();
  const std::string longest = dir + "/" + std::string(NAME_MAX - 2, 'k') + ".o";
  EXPECT_EQ(keep_text(longest.c_str(), "the run's own\n"), kept_result::placed);
  EXPECT_EQ(contents(longest), "the run's own\n");
  const std::string taken = dir + "/taken.o";
  ASSERT_EQ(mkdir(taken.c_str(), 0755), 0);
  errno = 0;
  EXPECT_EQ(keep_text(taken.c_str(), "x"), kept_result::not_written);
  EXPECT_EQ(errno, EISDIR);
  EXPECT_EQ(entries(dir), (std::vector<std::string>{longest.substr(dir.size() + 1), "taken.o"}));
}

TEST(KeptFiles, PlannedCopyPlacedOnce) {
  const std::string dir = scratch_dir();
  const std::string temp = dir + "/temp", kept = dir + "/kept";
  write_file(temp, "made\n");
  plan_kept_copy(temp.c_str(), kept.c_str());
  EXPECT_STREQ(kept_copy_of(temp.c_str()), kept.c_str());
  EXPECT_EQ(kept_copy_of(kept.c_str()), nullptr);
  place_kept_copy(temp.c_str());
  EXPECT_EQ(contents(kept), "made\n");
  EXPECT_EQ(kept_copy_of(temp.c_str()), nullptr);
  write_file(temp, "changed\n");
  place_kept_copy(temp.c_str());  // no plan left: nothing happens
  EXPECT_EQ(contents(kept), "made\n");
}

}  // namespace
