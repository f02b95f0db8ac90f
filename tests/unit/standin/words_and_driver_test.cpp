// How a stand-in reads the words it is given (an argument file of one word
// a line, as the driver writes it, or the arguments themselves), how it
// quotes a long command's words for a helper, and its tie to the driver by
// the variable in which the driver names itself: by its id and start time,
// whether it is the stand-in's parent or not.
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "driver_tie.hpp"
#include "response_file.hpp"
#include "signals.hpp"
#include "test_guard.h"
#include "toolkit.hpp"
#include "util/proc_stat.h"

namespace {

namespace fs = std::filesystem;

std::optional<standin::Words> words_of(std::vector<std::string> args) {
  args.insert(args.begin(), "brenn");
  std::vector<char *> argv;
  for (auto &arg : args) argv.push_back(arg.data());
  argv.push_back(nullptr);
  return standin::read_words("brenn", static_cast<int>(args.size()), argv.data());
}

class ArgumentFile : public testing::Test {
 protected:
  void SetUp() override {
    path_ = (fs::temp_directory_path() / ("standin_words" + std::to_string(::getpid()))).string();
  }
  void TearDown() override { std::remove(path_.c_str()); }
  std::optional<standin::Words> read(const std::string &text) {
    std::ofstream(path_) << text;
    return words_of({"@" + path_});
  }
  std::string path_;
};

// Each line is one word as it stands: quotes, backslashes and blanks are
// the word's own, a line that names another file is a word and no file
// read, and an empty line carries no word.
TEST_F(ArgumentFile, ALineIsAWordAsItStands) {
  const auto words = read("-I\"quoted dir\"\n"
                          "it's\n"
                          "c:\\dir\\\n"
                          "a b\tc\n"
                          "\n"
                          "@" +
                          path_ +
                          "\n"
                          "last.f90");
  ASSERT_TRUE(words);
  EXPECT_EQ(*words, (standin::Words{"-I\"quoted dir\"", "it's", "c:\\dir\\", "a b\tc", "@" + path_,
                                    "last.f90"}));
}

TEST_F(ArgumentFile, AMissingFileIsReported) {
  testing::internal::CaptureStderr();
  EXPECT_FALSE(words_of({"@" + path_}));
  EXPECT_EQ(testing::internal::GetCapturedStderr(),
            "brenn: cannot read argument file '" + path_ + "': No such file or directory\n");
}

// Only a single "@file" argument is a file: with other arguments it is a
// word like them.
TEST_F(ArgumentFile, OnlyAsTheOneArgument) {
  std::ofstream(path_) << "-c\n";
  EXPECT_EQ(*words_of({"@" + path_, "x.f90"}), (standin::Words{"@" + path_, "x.f90"}));
  EXPECT_EQ(*words_of({"-c", "x.f90"}), (standin::Words{"-c", "x.f90"}));
  EXPECT_EQ(*words_of({}), standin::Words{});
}

// What GNU tools split back into the same words: each blank, tab, line
// end, quote and backslash escaped, an empty word a pair of quotes.
TEST(HelperResponseFile, GnuQuoting) {
  const struct {
    const char *word;
    const char *written;
  } cases[] = {
      {"plain", "plain"},
      {"a b", "a\\ b"},
      {"t\tab", "t\\\tab"},
      {"two\nlines", "two\\\nlines"},
      {"it's", "it\\'s"},
      {"say \"x\"", "say\\ \\\"x\\\""},
      {"c:\\dir\\", "c:\\\\dir\\\\"},
      {"", "\"\""},
      {"v\vf\fr\r", "v\\\vf\\\fr\\\r"},
      {"@nested", "@nested"},
  };
  for (const auto &c : cases) EXPECT_EQ(standin::response_file_word(c.word), c.written) << c.word;
}

TEST(HelperResponseFile, OnlyALongCommandTakesOne) {
  EXPECT_LT(standin::argument_bytes({"gfortran", "-c", "x.f90"}), standin::response_file_threshold);
  EXPECT_GT(standin::argument_bytes(standin::Words(4000, std::string(16, 'x'))),
            standin::response_file_threshold);
}

// The driver as its variable names it, "ID:START": a stand-in run by hand,
// or given no such name, has none.
TEST(DriverTie, TheVariableNamesTheDriver) {
  const struct {
    const char *value;
    standin::DriverName driver;
  } cases[] = {
      {nullptr, {}},
      {"", {}},
      {"4242:98765", {4242, 98765}},
      {"4242:0", {4242, 0}},
      {"4242", {}},
      {"4242:", {}},
      {":98765", {}},
      {"4242:9x", {}},
      {"4242:-1", {}},
      {"abc:1", {}},
      {"1:5", {}},
      {"0:5", {}},
      {"2147483647:5", {2147483647, 5}},
      {"2147483648:5", {}},
      {"99999999999999999999:5", {}},
  };
  for (const auto &c : cases)
    EXPECT_EQ(standin::driver_named(c.value), c.driver) << (c.value ? c.value : "(unset)");
}

// The start time is field 22, counted after the name's last ')': a name may
// hold blanks and parentheses. A process that has ended has none.
TEST(DriverTie, TheStartTimeOfAStatFile) {
  const std::string fields = " 1 1 1 0 -1 4194560 100 0 0 0 3 1 0 0 20 0 1 0 778899 8 1\n";
  EXPECT_EQ(start_time_in("42 (tulvo) S" + fields), 778899u);
  EXPECT_EQ(start_time_in("42 (a) b (c) 1 2) S" + fields), 778899u);
  EXPECT_EQ(start_time_in("42 (tulvo) Z" + fields), 0u);
  EXPECT_EQ(start_time_in("42 (tulvo) S 1 1 1 0 -1 4194560 100 0 0 0 3 1 0 0 20 0 1 0 7788"), 0u);
  EXPECT_EQ(start_time_in("42 tulvo S" + fields), 0u);
}

unsigned long long start_time_of(pid_t pid) {
  return ::start_time_of(("/proc/" + std::to_string(pid) + "/stat").c_str());
}

// In a child of its own: ties a stand-in to `driver` with `start`.
void tie(pid_t driver, unsigned long long start) {
  const std::string name = std::to_string(driver) + ":" + std::to_string(start);
  ::setenv(standin::driver_variable, name.c_str(), 1);
  standin::end_with_driver("brenn");
}

// The tie as a stand-in takes it first: its parent named runs on, and so
// does an ancestor further up (a wrapper runs it); no name runs on; an id
// whose process started at another time is a driver gone (its id taken by
// another process), and says so.
TEST(DriverTieDeathTest, EndsWhenNoProcessHasTheDriversIdAndStart) {
  const pid_t parent = ::getpid();  // the death test's child's parent
  const unsigned long long start = start_time_of(parent);
  ASSERT_NE(start, 0u);
  EXPECT_EXIT(
      {
        tie(parent, start);
        std::_Exit(0);
      },
      testing::ExitedWithCode(0), "");
  EXPECT_EXIT(
      {
        tie(::getppid(), start_time_of(::getppid()));
        std::_Exit(0);
      },
      testing::ExitedWithCode(0), "");
  EXPECT_EXIT(
      {
        ::unsetenv(standin::driver_variable);
        standin::end_with_driver("brenn");
        std::_Exit(0);
      },
      testing::ExitedWithCode(0), "");
  EXPECT_EXIT(
      {
        tie(parent, start + 1);
        std::_Exit(0);
      },
      testing::KilledBySignal(standin::parent_gone),
      "^brenn: stopped: its driver, process " + std::to_string(parent) + ", is gone\n$");
}

// A driver that is not the stand-in's parent brings no parent-death signal
// when it ends: the stand-in's watch of it does, and the stand-in ends.
TEST(DriverTieDeathTest, EndsWhenADriverThatIsNotItsParentEnds) {
  EXPECT_EXIT(
      {
        const pid_t driver = ::fork();
        if (driver == 0) {
          ::pause();
          std::_Exit(0);
        }
        tie(driver, start_time_of(driver));
        ::kill(driver, SIGKILL);
        const auto deadline = std::chrono::steady_clock::now() + test_guard();
        while (std::chrono::steady_clock::now() < deadline) {
          standin::end_if_signalled();
          std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        std::_Exit(0);
      },
      testing::KilledBySignal(standin::parent_gone),
      "stopped: its driver, process [0-9]+, is gone");
}

}  // namespace
