// A new file under a name of its own: the access any program's new file
// gets under the umask, and a name taken first by another drawn again.
#include "util/new_file.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "util/limits_and_namespaces.h"

namespace {

namespace fs = std::filesystem;

class NewFile : public testing::Test {
 protected:
  void SetUp() override {
    std::string templ = (fs::temp_directory_path() / "unit_new_fileXXXXXX").string();
    ASSERT_NE(mkdtemp(templ.data()), nullptr) << templ;
    dir_ = templ;
    names_tried().clear();
  }
  void TearDown() override { fs::remove_all(dir_); }

  // Every name make_new_file tried, in order.
  static std::vector<std::string> &names_tried() {
    static std::vector<std::string> names;
    return names;
  }
  static void note(const std::string &path) { names_tried().push_back(path); }
  // Another process takes each name first.
  static void take_first(const std::string &path) {
    note(path);
    std::ofstream(path) << "theirs";
  }
  // Another process takes only the first name tried.
  static void take_the_first_only(const std::string &path) {
    if (names_tried().empty())
      take_first(path);
    else
      note(path);
  }

  std::string dir_;
};

// The mode of a file made under `mask`, in a child: the umask is the
// whole process's.
mode_t mode_made_under(mode_t mask, const std::string &dir) {
  int pipe_fds[2];
  if (pipe(pipe_fds) != 0) return 0;
  const pid_t child = fork();
  if (child == 0) {
    umask(mask);
    std::string path = dir + "/o.XXXXXX";
    const int fd = make_new_file(path);
    struct stat st {};
    mode_t mode = fd >= 0 && fstat(fd, &st) == 0 ? st.st_mode & 07777 : 0;
    _exit(write(pipe_fds[1], &mode, sizeof mode) == sizeof mode ? 0 : 1);
  }
  close(pipe_fds[1]);
  mode_t mode = 0;
  if (read(pipe_fds[0], &mode, sizeof mode) != sizeof mode) mode = 0;
  close(pipe_fds[0]);
  status_of(child);
  return mode;
}

TEST_F(NewFile, TheModeTheUmaskLeaves) {
  const struct {
    mode_t mask, mode;
  } cases[] = {{022, 0644}, {077, 0600}, {002, 0664}, {0, 0666}, {0277, 0400}};
  for (const auto &c : cases)
    EXPECT_EQ(mode_made_under(c.mask, dir_), c.mode) << "umask " << std::oct << c.mask;
}

// The name's last six characters are drawn; what comes before them stays.
TEST_F(NewFile, ANameOfItsOwnBesideTheTemplate) {
  std::string path = dir_ + "/x.o.part.XXXXXX";
  const int fd = make_new_file(path, note);
  ASSERT_GE(fd, 0) << std::strerror(errno);
  close(fd);
  EXPECT_TRUE(path.starts_with(dir_ + "/x.o.part.")) << path;
  EXPECT_EQ(path.find("XXXXXX"), std::string::npos) << path;
  EXPECT_EQ(names_tried(), std::vector<std::string>{path});
  EXPECT_TRUE(fs::is_regular_file(path));
}

// A name another process took between the draw and the open is drawn
// again, and the other's file is left as it was.
TEST_F(NewFile, ATakenNameIsDrawnAgain) {
  std::string path = dir_ + "/x.XXXXXX";
  const int fd = make_new_file(path, take_the_first_only);
  ASSERT_GE(fd, 0) << std::strerror(errno);
  close(fd);
  ASSERT_EQ(names_tried().size(), 2u);
  EXPECT_NE(names_tried()[0], names_tried()[1]);
  EXPECT_EQ(path, names_tried()[1]);
  EXPECT_EQ(fs::file_size(path), 0u);
  std::ifstream theirs(names_tried()[0]);
  std::string text;
  theirs >> text;
  EXPECT_EQ(text, "theirs");
}

// A hundred names taken is a failure, told by EEXIST; no file is ours.
TEST_F(NewFile, AHundredTakenNamesFail) {
  std::string path = dir_ + "/x.XXXXXX";
  errno = 0;
  EXPECT_EQ(make_new_file(path, take_first), -1);
  EXPECT_EQ(errno, EEXIST);
  EXPECT_EQ(names_tried().size(), 100u);
}

}  // namespace
