// The words of options, response and configuration files: quoting and
// backslash rules, comments, nested response files and the text test.
#include <gtest/gtest.h>

#include "options/options_test_support.h"

#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "diag/diag_test_support.h"
#include "driver/base/drvmsg.h"
#include "driver/cmdline/cmdline.h"
#include "driver/options/options.h"
#include "driver/run/orderly_exit.h"
#include "driver/run/signal_record.h"

namespace {

class Tokenizer : public testing::Test {
 protected:
  void SetUp() override {
    start_driver_messages();
    dir_ = testing::TempDir() + "tok_" + std::to_string(getpid()) + "_" +
           testing::UnitTest::GetInstance()->current_test_info()->name();
    ASSERT_EQ(std::system(("rm -rf '" + dir_ + "' && mkdir -p '" + dir_ + "'").c_str()), 0);
    ASSERT_EQ(getcwd(old_cwd_, sizeof old_cwd_), old_cwd_);
    ASSERT_EQ(chdir(dir_.c_str()), 0);  // response files are named relative to here
  }
  void TearDown() override {
    EXPECT_EQ(chdir(old_cwd_), 0);
    EXPECT_EQ(std::system(("rm -rf '" + dir_ + "'").c_str()), 0);
  }

  static void write(const std::string &name, const std::string &text) {
    std::ofstream(name, std::ios::binary) << text;
  }

  // The words of a text, and what the scan printed.
  static std::vector<std::string> split(const std::string &text, std::string *printed = nullptr) {
    std::string buffer = text;
    argvect v;
    v_init(v);
    testing::internal::CaptureStderr();
    expand_buf(buffer.data(), v, 0);
    std::string err = testing::internal::GetCapturedStderr();
    if (printed != nullptr) *printed = err;
    std::vector<std::string> out = items_of(v);
    v_free(v);
    return out;
  }

  // The same scan without capturing, for the runs that end the driver.
  static void scan(const std::string &text) {
    std::string buffer = text;
    argvect v;
    v_init(v);
    expand_buf(buffer.data(), v, 0);
  }

  std::string dir_;
  char old_cwd_[4096];
};

using words = std::vector<std::string>;

TEST_F(Tokenizer, QuotingBackslashesAndComments) {
  const struct {
    const char *text;
    words expected;
  } cases[] = {
      {" a\tb \n\v\fc ", {"a", "b", "c"}},
      {"\"a b\" c", {"a b", "c"}},
      {"x\"\"y \"\"", {"xy"}},  // an empty word is dropped
      {"a\"b c\"d", {"ab cd"}},
      {"\\\"q", {"\"q"}},          // \" is a literal quote
      {"\\\\\"a b\"", {"\\a b"}},  // 2 backslashes and a quote: one backslash, quoting on
      {"\\\\\\\"x", {"\\\"x"}},    // 3 backslashes and a quote: one backslash, literal quote
      {"a\\\\b c\\d", {"a\\\\b", "c\\d"}},  // backslashes not before a quote stay
      {"\"a\nb\" c", {"a", "b c"}},         // a newline ends a quoted word; quoting stops there
      {"# all comment\n-O2 #x\n#y", {"-O2"}},
      {"a#b", {"a#b"}},
      {"-O2\r\n-c\r\n", {"-O2\r", "-c\r"}},  // the reader cuts the carriage return later
      {"", {}},
  };
  for (const auto &c : cases) EXPECT_EQ(split(c.text), c.expected) << c.text;
}

TEST_F(Tokenizer, NestedResponseFilesExpandInPlace) {
  write("inner", "-b \"-c d\"\n");
  write("@lit", "");
  EXPECT_EQ(split("-a @inner -e @lit"), (words{"-a", "-b", "-c d", "-e", "@lit"}));
  // A file written with CR LF line ends may name the next one.
  write("crlf", "@inner\r\n-z\r\n");
  EXPECT_EQ(split("@crlf"), (words{"-b", "-c d", "-z\r"}));
}

TEST_F(Tokenizer, NestingStopsBelowSeventeen) {
  // Built by appending: gcc 12 at -O3 misreads "x" + std::string as an
  // overlapping copy.
  auto numbered = [](const char *stem, int i) {
    std::string text = stem;
    text += std::to_string(i);
    return text;
  };
  // Each file names the next, f17 ends the chain. A word scanned here is
  // inside a file already: "@f1" reads f1 at depth 1 and f17 at depth 17.
  for (int i = 1; i < 17; i++) write(numbered("f", i), numbered("@f", i + 1) + "\n");
  write("f17", "-deep\n");
  EXPECT_EXIT(scan("@f1"), testing::ExitedWithCode(1),
              "^tulvo: error #10162: maximum argument file nesting \\(16 files\\) exceeded\n$");
  EXPECT_EQ(split("@f2"), (words{"-deep"}));  // depth 16 is still read

  std::string wide;
  for (int i = 0; i < 20; i++) {
    write(numbered("w", i), numbered("-w", i));
    wide += numbered("@w", i) + " ";
  }
  EXPECT_EQ(split(wide).size(), 20u);
}

TEST_F(Tokenizer, FilesThatAreNoText) {
  write("utf16", std::string("\xff\xfe-\0O\0", 6));
  write("utf8bom", "\xef\xbb\xbf-O2");
  write("empty", "");
  std::string printed;
  EXPECT_EQ(split("@utf16 -a", &printed), (words{"-a"}));
  EXPECT_EQ(
      printed,
      "tulvo: command line warning #10163: ignoring argument file 'utf16'; appears to be Unicode\n");
  EXPECT_EQ(split("@utf8bom", &printed), (words{}));
  EXPECT_EQ(
      printed,
      "tulvo: command line warning #10163: ignoring argument file 'utf8bom'; appears to be non-text\n");
  EXPECT_EQ(split("@empty", &printed), (words{}));
  EXPECT_EQ(printed, "");
  // Not empty, though its text ends at once: UTF-16 without a byte-order mark.
  write("utf16be", std::string("\0-\0O", 4));
  EXPECT_EQ(split("@utf16be -a", &printed), (words{"-a"}));
  EXPECT_EQ(
      printed,
      "tulvo: command line warning #10163: ignoring argument file 'utf16be'; appears to be non-text\n");
}

// A signal recorded while the words are read ends the run with its number
// before another word is taken, whatever the size of the file.
TEST_F(Tokenizer, ARecordedSignalStopsTheScan) {
  std::string many;
  for (int i = 0; i < 100000; ++i) many += "-w" + std::to_string(i) + "\n";
  write("many.rsp", many);
  struct signal_case {
    int signal;
    const char *text;
  };
  const signal_case cases[] = {
      {SIGTERM, "-a -b"},
      {SIGINT, "-a -b"},
      {SIGTERM, "@many.rsp"},
      {SIGINT, "-a @many.rsp -b"},
  };
  for (const signal_case &c : cases) {
    EXPECT_EXIT(
        {
          set_exit_hooks();
          note_signal(c.signal);
          scan(c.text);
          std::exit(0);
        },
        testing::ExitedWithCode(c.signal), "")
        << c.text;
  }
}

TEST_F(Tokenizer, AMissingResponseFileEndsTheRun) {
  EXPECT_EXIT(scan("@missing"), testing::ExitedWithCode(1),
              "^tulvo: error #10005: unable to open argument file 'missing'\n$");
}

}  // namespace
