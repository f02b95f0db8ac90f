/*
 * Checks that questions put to a gcc get the same answers whether asked on the spot or started
 * ahead, and that no program runs twice. A shell script plays gcc: its output shows up in the
 * answers, and its log shows which questions were really run. The tests collect the answers before
 * they read the log, because a question started ahead may not have logged yet and reading empties
 * the log.
 */
#include "driver/services/gnuquery.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "options/options_test_support.h"
#include "services/services_support.h"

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
    // The script runs as a process of its own, so the environment carries these paths to it; they
    // must be set before the first question.
    setenv("FAKE_ROOT", root_.c_str(), 1);
    setenv("FAKE_LOG", (root_ + "/log").c_str(), 1);
  }

  // The questions asked so far, sorted: those started together end in any
  // order. The log is emptied.
  std::vector<std::string> asked() const {
    std::vector<std::string> lines;
    {
      // The block closes the log before it is rewritten. A log never made reads as no lines.
      std::ifstream log(root_ + "/log");
      for (std::string line; std::getline(log, line);) lines.push_back(line);
    }
    write_file(root_ + "/log");
    std::sort(lines.begin(), lines.end());
    return lines;
  }

  // Building a std::string from null is undefined, so a missing answer becomes a text that fails
  // the comparison.
  static std::string text(const char *answer) { return answer != nullptr ? answer : "(none)"; }

  std::string root_, gcc_;
};

TEST_F(StartedQueries, SameAnswersAsSerialAndEachRunsOnce) {
  const std::vector<std::string> both{"--print-libgcc-file-name", "--print-search-dirs"};
  const std::string libgcc = text(unix_get_gnu_libgcc_path(gcc_.c_str()));
  const std::string install = text(unix_get_gnu_install_path(gcc_.c_str()));
  // The script prints root_/libgcc/libgcc.a; the answer is its directory.
  EXPECT_EQ(libgcc, root_ + "/libgcc");
  EXPECT_EQ(install, root_ + "/install");
  EXPECT_EQ(asked(), both);

  // Started twice, asked once each: each program runs once.
  start_gnu_driver_queries(gcc_.c_str(), true);
  // A repeated run would add a third line to the log and break the match with both.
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

TEST_F(StartedQueries, NoDriverStartsNothing) {
  start_gnu_driver_queries(nullptr, true);
  EXPECT_EQ(unix_get_gnu_libgcc_path(nullptr), nullptr);
  EXPECT_TRUE(asked().empty());
}

}  // namespace
