// How a stand-in reads the words it is given (an argument file of one word
// a line, as the driver writes it, or the arguments themselves), how it
// quotes a long command's words for a helper, and its tie to the driver by
// the variable in which the driver names itself: by its id and start time,
// whether it is the stand-in's parent or not.
#include <gtest/gtest.h>
#include <sys/prctl.h>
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
#include "util/driver_name.h"
#include "util/limits_and_namespaces.h"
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

unsigned long long start_time_of(pid_t pid) {
  unsigned long long start = 0;
  read_start_time(("/proc/" + std::to_string(pid) + "/stat").c_str(), start);
  return start;
}

// In a child of its own: ties a stand-in to `driver` with `start`.
void tie(pid_t driver, unsigned long long start) {
  const std::string name = std::to_string(driver) + ":" + std::to_string(start);
  ::setenv(kDriverNameVariable, name.c_str(), 1);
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
        ::unsetenv(kDriverNameVariable);
        standin::end_with_driver("brenn");
        std::_Exit(0);
      },
      testing::ExitedWithCode(0), "");
  if (!proc_is_own()) GTEST_SKIP() << "/proc is another pid namespace's here: no start to compare";
  EXPECT_EXIT(
      {
        tie(parent, start + 1);
        std::_Exit(0);
      },
      testing::KilledBySignal(standin::parent_gone),
      "^brenn: stopped: its driver, process " + std::to_string(parent) + ", is gone\n$");
}

// Where /proc is not the namespace's whose ids the stand-in and its driver
// have (a pid namespace made without a /proc of its own), /proc/ID/stat is
// another process's: the stand-in knows its driver by its pidfd alone, and
// a driver that lives runs it on, whatever start time it gave.
TEST(DriverTieDeathTest, RunsOnWhereProcIsAnotherNamespaces) {
  if (!pid_namespaces_allowed()) GTEST_SKIP() << "no pid namespace may be made here";
  const int status = in_new_pid_namespace([] {
    const pid_t driver = ::fork();  // pid 2 of the namespace; in /proc, another process
    if (driver == 0) {
      unsigned long long start = 0;
      read_start_time("/proc/self/stat", start);
      const pid_t standin = ::fork();
      if (standin == 0) {
        tie(::getppid(), start);
        ::_exit(0);
      }
      ::_exit(status_of(standin));
    }
    return status_of(driver);
  });
  EXPECT_EQ(status, 0);
}

// With no descriptor free (a run at a low limit of open files) the
// stand-in can open no pidfd and read no stat file: a driver that lives
// runs it on, known by its id alone; so it does with a pidfd and no
// descriptor left to read the stat file with.
TEST(DriverTieDeathTest, RunsOnWithNoDescriptorToCheckItsTie) {
  const pid_t parent = ::getpid();  // the death test's child's parent
  const unsigned long long start = start_time_of(parent);
  for (const int left : {0, 1}) {
    EXPECT_EXIT(
        {
          take_descriptors(left);
          tie(parent, start);
          std::_Exit(0);
        },
        testing::ExitedWithCode(0), "^$")
        << left << " descriptors left";
  }
}

// Known by its id alone, a driver that ends is gone.
TEST(DriverTieDeathTest, ADriverKnownByItsIdAloneIsGoneWhenItEnds) {
  EXPECT_EXIT(
      {
        const pid_t driver = ::fork();
        if (driver == 0) {
          ::prctl(PR_SET_PDEATHSIG, SIGKILL);  // not left behind by a failure
          ::pause();
          std::_Exit(0);
        }
        const unsigned long long start = start_time_of(driver);
        const auto taken = take_descriptors();
        tie(driver, start);
        const bool gone_before = standin::driver_gone();
        ::kill(driver, SIGKILL);
        status_of(driver);
        std::_Exit(!gone_before && standin::driver_gone() ? 0 : 1);
      },
      testing::ExitedWithCode(0), "^$");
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
