// The matcher against the real option table: which entry a word selects,
// the argument its handler gets, whether the next word is taken, and the
// message of a word that matches nothing acceptable.
#include <gtest/gtest.h>

#include "options/options_test_support.h"

#include <cstring>
#include <string>

#include "diag/diag_test_support.h"
#include "driver/base/drvmsg.h"
#include "driver/cmdline/optmatch.h"
#include "driver/options/options.h"

namespace {

struct match_outcome {
  std::string entry;    // name of the chosen entry, "" when none
  std::string keyword;  // its keyword
  std::string value;    // the handler's argument; "(null)" for none
  bool took_next = false;
  std::string text;     // the option text as the matcher left it
  std::string printed;  // standard error
};

class Matcher : public testing::Test {
 protected:
  void SetUp() override { start_linux_run(); }

  static match_outcome match(const char *word, const char *next) {
    std::string buffer(word + 1);  // the matcher may rewrite the text in place
    char *text = buffer.data();
    int32_t index = -1, i = 0;
    const char *value = "unset";
    testing::internal::CaptureStderr();
    find_option_handler(text, next, &index, &value, &i);
    match_outcome m;
    m.printed = testing::internal::GetCapturedStderr();
    m.entry = options[index].name;
    m.keyword = options[index].arg_keyword;
    m.value = value != nullptr ? value : "(null)";
    m.took_next = i == 1;
    m.text = text;
    return m;
  }

  static void match_exits(const char *word, const char *next, const std::string &message) {
    std::string buffer(word + 1);
    char *text = buffer.data();
    int32_t index, i = 0;
    const char *value;
    EXPECT_EXIT(find_option_handler(text, next, &index, &value, &i), testing::ExitedWithCode(1),
                "^tulvo: command line error: " + message + "\n$")
        << word;
  }
};

struct accepted_case {
  const char *word;
  const char *next;
  const char *entry;
  const char *keyword;
  const char *value;
  bool took_next;
};

TEST_F(Matcher, SelectsTheFirstAcceptableEntry) {
  const accepted_case cases[] = {
      {"-O3", nullptr, "O3", "", "(null)", false},
      {"-o", "out", "o", "", "out", true},
      {"-oout", "a.f", "o", "", "out", false},
      // Case-blind abbreviation keeps the next word an input file.
      {"-stan", "x.f", "stand", "", "", false},
      {"-stand", "f90", "stand", "f90", "f90", true},
      {"-ARCH", "SSE2", "arch", "", "SSE2", true},
      {"-arc", "SSE2", "arch", "", "SSE2", true},
      // A refused keyword lets a shorter name take the word.
      {"-openmp-lib", "word", "o", "", "penmp-lib", false},
      {"-opt-report=3", nullptr, "o", "", "pt-report=3", false},
      // An optional separate number: a word with "." is a file, not a value.
      {"-heap-arrays", "10", "heap-arrays", "", "10", true},
      {"-heap-arrays", "a.f", "heap-arrays", "", "", false},
      {"-heap-arrays", "foo", "h", "", "eap-arrays", false},
      // Form 10: the keyword may go on with "=".
      {"-fp-model", "fast=2", "fp-model", "fast", "fast=2", true},
      // One ":" or "=" after the name is skipped for attached forms.
      {"-diag-file=x", nullptr, "diag-file", "", "x", false},
      {"-prof-gen", "x.f", "prof-gen", "", "(null)", false},
  };
  for (const accepted_case &c : cases) {
    const match_outcome m = match(c.word, c.next);
    EXPECT_EQ(m.entry, c.entry) << c.word;
    EXPECT_EQ(m.keyword, c.keyword) << c.word;
    EXPECT_EQ(m.value, c.value) << c.word;
    EXPECT_EQ(m.took_next, c.took_next) << c.word;
    EXPECT_EQ(m.printed, "") << c.word;
  }
}

TEST_F(Matcher, TwoDashesAreTriedAsTheFForm) {
  match_outcome m = match("--help", nullptr);
  EXPECT_EQ(m.entry, "fhelp");
  EXPECT_EQ(m.text, "fhelp");  // what the reader records

  m = match("--sh", nullptr);  // abbreviation of a name with its own dash
  EXPECT_EQ(m.entry, "-shared");
  EXPECT_EQ(m.text, "-sh");

  m = match("--foo", nullptr);
  EXPECT_EQ(m.entry, "");
  EXPECT_EQ(m.printed, "tulvo: command line warning #10006: ignoring unknown option '-ffoo'\n");
}

struct refused_case {
  const char *word;
  const char *next;
  const char *printed;
};

TEST_F(Matcher, RefusalsNameTheLastEntryTried) {
  const refused_case cases[] = {
      // clang-format off
      {"-foo", nullptr, "tulvo: command line warning #10006: ignoring unknown option '-foo'\n"},
      // The empty option is the placeholder "sTdIn_", which "s" begins.
      {"-", nullptr, "tulvo: command line warning #10156: ignoring option '-s'; no argument required\n"},
      {"-arch=SSE2", nullptr,
       "tulvo: command line warning #10158: ignoring option '-arch'; argument must be separate\n"},
      {"-o", nullptr, "tulvo: command line warning #10155: ignoring option '-o'; argument required\n"},
      {"-diag-length", "x", "tulvo: command line warning #10157: ignoring option '-diag-length'; argument is of wrong type\n"},
      // clang-format on
  };
  for (const refused_case &c : cases) {
    const match_outcome m = match(c.word, c.next);
    EXPECT_EQ(m.entry, "") << c.word;
    EXPECT_EQ(m.value, "(null)") << c.word;
    EXPECT_FALSE(m.took_next) << c.word;
    EXPECT_EQ(m.printed, c.printed) << c.word;
  }
}

TEST_F(Matcher, WarningsObeyTheWarningLevel) {
  driver_warnings_level = 1;
  EXPECT_EQ(match("-foo", nullptr).printed, "");
}

TEST_F(Matcher, BadKeywordAndAmbiguityEndTheRun) {
  match_exits("-march", "foo", "invalid argument for option '-m'");
  match_exits("--s", nullptr, "option '--s' is ambiguous");
}

TEST_F(Matcher, AvailabilityOfTheChosenEntry) {
  // Unsupported: a remark, dropped, but its separate word is still taken.
  match_outcome m = match("-isysroot", "dir");
  EXPECT_EQ(m.entry, "");
  EXPECT_TRUE(m.took_next);
  EXPECT_EQ(m.printed, "tulvo: command line remark #10148: option '-isysroot' not supported\n");

  // 32-bit only, on the x86-64 target: warned and dropped; the ignored
  // entry of the same keyword further on is never reached.
  m = match("-march", "i386");
  EXPECT_EQ(m.entry, "");
  EXPECT_TRUE(m.took_next);
  EXPECT_EQ(m.printed, "tulvo: command line warning #10148: option '-march' not supported\n");

  OPT_drv_target_arch_val = 3;
  m = match("-march", "i386");
  EXPECT_EQ(m.entry, "march");
  EXPECT_EQ(m.printed, "");

  // Ignored entries go without a word.
  m = match("-time", nullptr);
  EXPECT_EQ(m.entry, "");
  EXPECT_EQ(m.printed, "");

  match_exits("-ssp", nullptr, "option '-ssp' not supported");
}

TEST_F(Matcher, DeprecatedEntriesAreKeptWithARemark) {
  const match_outcome m = match("-fwritable-strings", nullptr);
  EXPECT_EQ(m.entry, "fwritable-strings");
  EXPECT_EQ(
      m.printed,
      "tulvo: command line remark #10010: option '-fwritable-strings' is deprecated and will be "
      "removed in a future release. See '-help deprecated'\n");
}

}  // namespace
