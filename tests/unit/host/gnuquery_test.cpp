#include "driver/host/gnuquery.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "files/scratch_dirs.h"
#include "options/options_test_support.h"

namespace {

// A scripted gcc that logs each question and answers from FAKE_ROOT.
constexpr const char *kFakeGcc = R"(#!/bin/sh
echo "$*" >> "$FAKE_LOG"
case "$1" in
  --print-libgcc-file-name) echo "$FAKE_ROOT/libgcc/libgcc.a" ;;
  --print-search-dirs)
    echo "install: $FAKE_ROOT/install/"
    echo "libraries: =$FAKE_ROOT/lib/" ;;
esac
)";

class StartedQueries : public testing::Test {
 protected:
  void SetUp() override {
    start_linux_run();
    root_ = scratch_dir();
    gcc_ = root_ + "/gcc";
    write_file(gcc_, kFakeGcc, 0755);
    setenv("FAKE_ROOT", root_.c_str(), 1);
    setenv("FAKE_LOG", (root_ + "/log").c_str(), 1);
  }

  // The questions asked so far, sorted: those started together end in any
  // order. The log is emptied.
  std::vector<std::string> asked() const {
    std::vector<std::string> lines;
    {
      std::ifstream log(root_ + "/log");
      for (std::string line; std::getline(log, line);) lines.push_back(line);
    }
    write_file(root_ + "/log");
    std::sort(lines.begin(), lines.end());
    return lines;
  }

  static std::string text(const char *answer) { return answer != nullptr ? answer : "(none)"; }

  std::string root_, gcc_;
};

TEST_F(StartedQueries, SameAnswersAsSerialAndEachRunsOnce) {
  const std::vector<std::string> both{"--print-libgcc-file-name", "--print-search-dirs"};
  const std::string libgcc = text(unix_get_gnu_libgcc_path(gcc_.c_str()));
  const std::string install = text(unix_get_gnu_install_path(gcc_.c_str()));
  EXPECT_EQ(libgcc, root_ + "/libgcc");
  EXPECT_EQ(install, root_ + "/install");
  EXPECT_EQ(asked(), both);

  // Started twice, asked once each: each program runs once.
  start_gnu_driver_queries(gcc_.c_str(), true);
  start_gnu_driver_queries(gcc_.c_str(), true);
  EXPECT_EQ(text(unix_get_gnu_libgcc_path(gcc_.c_str())), libgcc);
  EXPECT_EQ(text(unix_get_gnu_install_path(gcc_.c_str())), install);
  EXPECT_EQ(asked(), both);
}

TEST_F(StartedQueries, OnlyWhatIsStartedRunsAhead) {
  start_gnu_driver_queries(gcc_.c_str(), false);
  EXPECT_EQ(text(unix_get_gnu_libgcc_path(gcc_.c_str())), root_ + "/libgcc");
  EXPECT_EQ(asked(), std::vector<std::string>{"--print-libgcc-file-name"});
  // The install directory, not started, runs where it is asked.
  EXPECT_EQ(text(unix_get_gnu_install_path(gcc_.c_str())), root_ + "/install");
  EXPECT_EQ(asked(), std::vector<std::string>{"--print-search-dirs"});
}

// A scripted gcc whose search list has an element ending in "..", a plain
// one with a lib64 sibling, and one without.
constexpr const char *kListGcc = R"(#!/bin/sh
echo "$*" >> "$FAKE_LOG"
echo "libraries: =$FAKE_ROOT/t/gcc/x86_64/12/../../..:= $FAKE_ROOT/usr/lib:$FAKE_ROOT/plain"
)";

TEST_F(StartedQueries, LibrarySearchReadsTheListOnceAndAnswersAsBefore) {
  write_file(gcc_, kListGcc, 0755);
  for (const char *dir : {"/t/gcc/x86_64/12", "/lib64", "/usr/lib64", "/usr/lib/32", "/plain"})
    std::filesystem::create_directories(root_ + dir);
  for (const char *file : {"/lib64/libfoo.a", "/usr/lib64/libbar.a", "/usr/lib/libbar.a",
                           "/plain/libbaz.a", "/usr/lib/32/libqux.a"})
    write_file(root_ + file);
  struct lookup {
    const char *file;
    int32_t word_size;
    const char *dir;  // under the root; null: not found
  };
  // Started ahead (twice), the list is the one every lookup reads.
  start_library_string_query(gcc_.c_str(), 2);
  start_library_string_query(gcc_.c_str(), 2);
  const lookup cases[] = {
      {"libfoo.a", 2, "/t/gcc/x86_64/12/../../../../lib64"},  // sibling of the ".." element
      {"libbar.a", 2, "/usr/lib64"},                          // the sibling before the element
      {"libbaz.a", 2, "/plain"},                              // the element itself, last
      {"libqux.a", 3, "/usr/lib/32"},                         // the 32-bit sibling
      {"libbar.a", 3, "/usr/lib"},
      {"libnone.a", 2, nullptr},
      {"libfoo.a", 2, "/t/gcc/x86_64/12/../../../../lib64"},  // asked again, same answer
  };
  for (const lookup &c : cases) {
    const std::string want = c.dir != nullptr ? root_ + c.dir : "(none)";
    EXPECT_EQ(text(unix_get_gnu_lib_path(gcc_.c_str(), c.file, c.word_size)), want)
        << c.file << " word size " << c.word_size;
  }
  // Every lookup reads the one list gcc gave; known, it is not started again.
  start_library_string_query(gcc_.c_str(), 2);
  EXPECT_EQ(asked(), std::vector<std::string>{"--print-search-dirs -m64"});
}

// A scripted ld: its version line.
constexpr const char *kFakeLd = R"(#!/bin/sh
echo "$*" >> "$FAKE_LOG"
echo "GNU ld (GNU Binutils) 2.40"
)";

TEST_F(StartedQueries, LinkerVersionStartedAheadAnswersOnceAsAsked) {
  write_file(gcc_, kFakeLd, 0755);
  start_link_version_query(gcc_.c_str());
  start_link_version_query(gcc_.c_str());
  EXPECT_EQ(text(unix_get_link_version(gcc_.c_str())), "2.40");
  EXPECT_EQ(asked(), std::vector<std::string>{"-v"});
}

TEST_F(StartedQueries, NoDriverStartsNothing) {
  start_gnu_driver_queries(nullptr, true);
  EXPECT_EQ(unix_get_gnu_libgcc_path(nullptr), nullptr);
  EXPECT_TRUE(asked().empty());
}

}  // namespace
