// How a stand-in reads the words it is given (an argument file of one word
// a line, as the driver writes it, or the arguments themselves), how it
// quotes a long command's words for a helper, and its tie to the driver by
// the variable in which the driver names itself.
#include <gtest/gtest.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "response_file.hpp"
#include "signals.hpp"
#include "toolkit.hpp"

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

// The driver's id as its variable gives it: a stand-in run by hand, or
// given no process id, has none.
TEST(DriverTie, TheVariableNamesTheDriver) {
  const struct {
    const char *value;
    pid_t driver;
  } cases[] = {
      {nullptr, 0},
      {"", 0},
      {"4242", 4242},
      {"abc", 0},
      {"12x", 0},
      {"0", 0},
      {"1", 0},
      {"-7", 0},
      {"2147483647", 2147483647},
      {"2147483648", 0},
      {"99999999999999999999", 0},
  };
  for (const auto &c : cases)
    EXPECT_EQ(standin::driver_named(c.value), c.driver) << (c.value ? c.value : "(unset)");
}

// A parent-death signal acts only when the stand-in was tied to a driver
// and its parent is now another process.
TEST(DriverTie, GoneOnlyWhenTheParentIsAnother) {
  EXPECT_FALSE(standin::driver_gone(0, 1));
  EXPECT_FALSE(standin::driver_gone(0, 4242));
  EXPECT_FALSE(standin::driver_gone(4242, 4242));
  EXPECT_TRUE(standin::driver_gone(4242, 1));
  EXPECT_TRUE(standin::driver_gone(4242, 4243));
}

// The tie as a stand-in takes it first: its parent named runs on, another
// process named ends it by the parent-death signal, no name runs on.
TEST(DriverTieDeathTest, EndsWhenTheNamedDriverIsNotItsParent) {
  const std::string variable(standin::driver_variable);
  EXPECT_EXIT(
      {
        ::setenv(variable.c_str(), std::to_string(::getppid()).c_str(), 1);
        standin::end_with_driver();
        std::_Exit(0);
      },
      testing::ExitedWithCode(0), "");
  EXPECT_EXIT(
      {
        ::unsetenv(variable.c_str());
        standin::end_with_driver();
        std::_Exit(0);
      },
      testing::ExitedWithCode(0), "");
  EXPECT_EXIT(
      {
        ::setenv(variable.c_str(), std::to_string(::getppid() == 2 ? 3 : 2).c_str(), 1);
        standin::end_with_driver();
        std::_Exit(0);
      },
      testing::KilledBySignal(standin::parent_gone), "");
}

}  // namespace
