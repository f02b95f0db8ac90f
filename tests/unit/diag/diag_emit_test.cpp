// Emission: the line format, promotion by the error, warning and remark
// lists, and the enable decision over the enable/disable list.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <string>

#include "diag/diag_test_support.h"

namespace {

struct emit_case {
  const char *label;
  diag_settings settings;
  uint32_t severity_word;
  const char *name;
  int32_t msg;
  const char *arg1, *arg2;
  const char *expected;
};

constexpr const char *unknown_foo_cw =
    "tulvo: command line warning #10006: ignoring unknown option '-foo'\n";
constexpr const char *no_files_ce =
    "tulvo: command line error: no files specified; for help type \"tulvo -help\"\n";
constexpr const char *catalogue_warning =
    "warning #13000: could not open message catalog file:  diagsf.cat\n";

const emit_case emit_cases[] = {
    // clang-format off
    {"plain command-line warning", {}, 7, "tulvo", 5079, "-", "foo", unknown_foo_cw},
    {"mnemonic when ids are off", {.numbers = 0}, 7, "tulvo", 5079, "-", "foo",
     "tulvo: command line warning ignoring_unknown_option1: ignoring unknown option '-foo'\n"},
    {"severity 3 prints no id", {}, 3, "tulvo", 5217, "tulvo", "-", no_files_ce},
    {"naming a severity-3 message does not disable it", {.enable = "D:10144"}, 3, "tulvo", 5217,
     "tulvo", "-", no_files_ce},
    {"mnemonic likewise", {.enable = "D:no_files_specified"}, 3, "tulvo", 5217, "tulvo", "-",
     no_files_ce},
    {"D:all disables severity 3", {.enable = "D:all"}, 3, "tulvo", 5217, "tulvo", "-", ""},
    {"D:error disables severity 3", {.enable = "D:error"}, 3, "tulvo", 5217, "tulvo", "-", ""},
    {"D:10006 disables a warning", {.enable = "D:10006"}, 7, "tulvo", 5079, "-", "foo", ""},
    {"start from off", {}, 0x80000006, nullptr, 0, "diagsf.cat", "", ""},
    {"E: id", {.enable = "E:13000"}, 0x80000006, nullptr, 0, "diagsf.cat", "", catalogue_warning},
    {"E: mnemonic", {.enable = "E:DIAG_not_open_catalog"}, 0x80000006, nullptr, 0, "diagsf.cat",
     "", catalogue_warning},
    {"E:all", {.enable = "E:all"}, 0x80000006, nullptr, 0, "diagsf.cat", "", catalogue_warning},
    {"E:warn", {.enable = "E:warn"}, 0x80000006, nullptr, 0, "diagsf.cat", "", catalogue_warning},
    {"E: component", {.enable = "E:diag"}, 0x80000006, nullptr, 0, "diagsf.cat", "",
     catalogue_warning},
    {"bit 30 starts from on", {}, 0xc0000006, nullptr, 0, "diagsf.cat", "", catalogue_warning},
    {"low bits beyond the severities keep the entry's own", {}, 0x3fffffff, "tulvo", 5079, "-",
     "foo", "tulvo: warning #10006: ignoring unknown option '-foo'\n"},
    {"error list warn: command-line flavour", {.error = "warn"}, 7, "tulvo", 5079, "-", "foo",
     "tulvo: command line error: ignoring unknown option '-foo'\n"},
    {"error list warn: plain warning", {.error = "warn"}, 6, "tulvo", 5079, "-", "foo",
     "tulvo: error #10006: ignoring unknown option '-foo'\n"},
    {"error list error alone changes nothing", {.error = "error"}, 6, "tulvo", 5079, "-", "foo",
     "tulvo: warning #10006: ignoring unknown option '-foo'\n"},
    {"error list remark", {.error = "remark"}, 9, "tulvo", 5079, "-", "foo",
     "tulvo: command line error: ignoring unknown option '-foo'\n"},
    {"warning list by id", {.warning = "10006"}, 1, "tulvo", 5079, "-", "foo",
     "tulvo: warning #10006: ignoring unknown option '-foo'\n"},
    {"warning list id with trailing text", {.warning = "10006x"}, 1, "tulvo", 5079, "-", "foo",
     "tulvo: warning #10006: ignoring unknown option '-foo'\n"},
    {"remark list by mnemonic", {.remark = "ignoring_unknown_option1"}, 7, "tulvo", 5079, "-",
     "foo", "tulvo: command line remark #10006: ignoring unknown option '-foo'\n"},
    {"remark list error class", {.remark = "error"}, 1, "tulvo", 5079, "-", "foo",
     "tulvo: remark #10006: ignoring unknown option '-foo'\n"},
    {"warning list remark class", {.warning = "remark"}, 8, "tulvo", 5079, "-", "foo",
     "tulvo: warning #10006: ignoring unknown option '-foo'\n"},
    {"error list tried first", {.error = "10006", .warning = "10006"}, 6, "tulvo", 5079, "-",
     "foo", "tulvo: error #10006: ignoring unknown option '-foo'\n"},
    {"severity 4 promoted to 1 gets its id", {.error = "10006"}, 4, "tulvo", 5079, "-", "foo",
     "tulvo: error #10006: ignoring unknown option '-foo'\n"},
    {"a text moves only when named", {.error = "warn,remark"}, 0, "tulvo", 5117, "", "",
     "tulvo: text #10044: internal error\n"},
    {"a text named moves", {.error = "10044"}, 0, "tulvo", 5117, "", "",
     "tulvo: error #10044: internal error\n"},
    {"later entry wins: enabled", {.enable = "D:warn,E:10006"}, 7, "tulvo", 5079, "-", "foo",
     unknown_foo_cw},
    {"later entry wins: disabled", {.enable = "E:10006,D:warn"}, 7, "tulvo", 5079, "-", "foo", ""},
    {"the last of repeated namings wins", {.enable = "E:10006,D:10006,D:warn,E:10006"}, 7, "tulvo",
     5079, "-", "foo", unknown_foo_cw},
    {"a repeated class word counts at its last place", {.enable = "D:warn,E:10006,D:warn"}, 7,
     "tulvo", 5079, "-", "foo", ""},
    {"a later class word that misses the message leaves the naming", {.enable = "D:10006,E:remark"},
     7, "tulvo", 5079, "-", "foo", ""},
    {"an id and a mnemonic of the same message: the later wins",
     {.enable = "D:10006,E:ignoring_unknown_option1"}, 7, "tulvo", 5079, "-", "foo", unknown_foo_cw},
    {"D:warn covers a message the warning list moved", {.enable = "D:warn", .warning = "10006"}, 1,
     "tulvo", 5079, "-", "foo", ""},
    {"D:driver by group", {.enable = "D:driver"}, 7, "tulvo", 5079, "-", "foo", ""},
    {"D:driver by component for the four without group", {.enable = "D:driver"}, 6, "tulvo",
     5340, "A", "B", ""},
    {"default matches no message", {.enable = "D:default"}, 7, "tulvo", 5079, "-", "foo",
     unknown_foo_cw},
    {"hlo matches no message", {.enable = "D:hlo"}, 7, "tulvo", 5079, "-", "foo", unknown_foo_cw},
    {"D:vec silences its group", {.enable = "D:vec"}, 8, nullptr, 5949, "", "", ""},
    {"D:vec leaves the others", {.enable = "D:vec"}, 8, nullptr, 5989, "", "",
     "remark #15040: optimization report diagnostic 15040\n"},
    {"component 0 is never enabled", {.enable = "E:all"}, 6, "tulvo", 11, "", "", ""},
    {"percent in the name is doubled", {}, 6, "t%u", 5079, "-", "foo",
     "t%%u: warning #10006: ignoring unknown option '-foo'\n"},
    {"improper entry: message 4 once, and it disables its item",
     {.enable = "Xbad,XYignoring_unknown_option1"}, 7, "tulvo", 5079, "-", "foo",
     "error #13004: improper enable/disable argument\n"},
    // clang-format on
};

class DiagEmit : public testing::TestWithParam<emit_case> {};

TEST_P(DiagEmit, WritesTheExpectedLine) {
  const emit_case &c = GetParam();
  start_engine(c.settings);
  report(c.severity_word, c.name, c.msg, c.arg1, c.arg2);
  EXPECT_EQ(diag_output(), c.expected) << c.label;
}

INSTANTIATE_TEST_SUITE_P(Cases, DiagEmit, testing::ValuesIn(emit_cases));

TEST(DiagEmitLine, LineNumberAboveZeroFollowsTheName) {
  start_engine({});
  const char *args[] = {"-", "x"};
  for (int32_t line : {12, 0, -3})
    DIAG_Message(6, "f.f90", line, 7, nullptr, 5079, args[0], args[1]);
  EXPECT_EQ(diag_output(), "f.f90(12): warning #10006: ignoring unknown option '-x'\n"
                           "f.f90: warning #10006: ignoring unknown option '-x'\n"
                           "f.f90: warning #10006: ignoring unknown option '-x'\n");
}

char *shout(const char *text, va_list) {
  return const_cast<char *>(std::strlen(text) ? "50% off" : "");
}

TEST(DiagEmitLine, FormatterResultReplacesTheTextWithPercentDoubled) {
  start_engine({});
  DIAG_Message(6, "tulvo", -1, -1, shout, 5079, "-", "x");
  EXPECT_EQ(diag_output(), "tulvo: warning #10006: 50%% off\n");
}

TEST(DiagEmitLine, ImproperEntryIsReportedAtEachEvaluation) {
  start_engine({.enable = "bad"});
  report(6, "tulvo", 5079, "-", "x");
  report(6, "tulvo", 5079, "-", "y");
  EXPECT_EQ(diag_output(), "error #13004: improper enable/disable argument\n"
                           "tulvo: warning #10006: ignoring unknown option '-x'\n"
                           "error #13004: improper enable/disable argument\n"
                           "tulvo: warning #10006: ignoring unknown option '-y'\n");
}

TEST(DiagEmitLine, MessageOutOfRangeReportsMessage5AndExits) {
  EXPECT_EXIT(
      {
        start_engine({});
        diag_output_file_name = nullptr;
        DIAG_End();
        report(6, "tulvo", diags_max + 1);
      },
      testing::ExitedWithCode(1), "^error #13005: diagnostic with id #6527 not found\n$");
}

TEST(DiagOutputFile, AppendKeepsEarlierLinesAndWriteTruncates) {
  std::string path = diag_test_file("append");
  { std::ofstream(path) << "earlier\n"; }
  start_engine({.output = path.c_str(), .append = 1});
  report(6, "tulvo", 5079, "-", "a");
  EXPECT_EQ(diag_output(), "earlier\ntulvo: warning #10006: ignoring unknown option '-a'\n");
  start_engine({.output = path.c_str()});
  report(6, "tulvo", 5079, "-", "b");
  EXPECT_EQ(diag_output(), "tulvo: warning #10006: ignoring unknown option '-b'\n");
}

TEST(DiagOutputFile, UnopenableFileReportsMessage8AndUsesStandardError) {
  testing::internal::CaptureStderr();
  start_engine({.output = "/nonexistent-dir/x.diag"});
  report(6, "tulvo", 5079, "-", "c");
  DIAG_End();
  DIAG_End();  // the exit and signal paths may both end the engine
  EXPECT_EQ(testing::internal::GetCapturedStderr(),
            "error #13008: could not open file '/nonexistent-dir/x.diag' for diagnostic output, "
            "reverting to stderr\n"
            "tulvo: warning #10006: ignoring unknown option '-c'\n");
}

// The driver sends the tools' output to the file only while the engine
// holds it open.
TEST(DiagOutputFile, OpenOnlyWhileTheNamedFileTakesTheReports) {
  struct Case {
    const char *what;
    const char *output;  // null: a file that opens
    int open;
  } cases[] = {
      {"a file that opens", nullptr, 1},
      {"a file that cannot be opened", "/nonexistent-dir/x.diag", 0},
  };
  for (const Case &c : cases) {
    testing::internal::CaptureStderr();
    start_engine({.output = c.output});
    testing::internal::GetCapturedStderr();
    EXPECT_EQ(DIAG_Output_File_Open(), c.open) << c.what;
    DIAG_End();
    EXPECT_EQ(DIAG_Output_File_Open(), 0) << c.what << ", after the end";
  }
}

// The output-failed hook of these tests says on standard error, as the
// driver's does, which file was given up and why.
std::vector<std::string> given_up;
void note_given_up(const char *file, int cause) {
  given_up.push_back(std::string(file) + ": " + std::strerror(cause));
  std::fprintf(stderr, "given up %s: %s\n", file, std::strerror(cause));
}

constexpr const char *unknown_a = "tulvo: warning #10006: ignoring unknown option '-a'\n";
constexpr const char *unknown_b = "tulvo: warning #10006: ignoring unknown option '-b'\n";

// A file that refuses every write (a full disk) is given up at the first
// report or text it refuses: the hook is told once, and that one and every
// later one reach standard error, whole and in order. Without a hook the
// engine reverts all the same.
TEST(DiagOutputFile, AFileThatTakesNoMoreIsGivenUpForStandardError) {
  struct Case {
    const char *what;
    int append;
    bool text_first;  // a tool's text comes before the reports
    diag_output_failed_hook hook;
    const char *said;
  } cases[] = {
      {"written, a report first", 0, false, note_given_up, "given up /dev/full: "},
      {"appended to, a report first", 1, false, note_given_up, "given up /dev/full: "},
      {"written, a tool's text first", 0, true, note_given_up, "given up /dev/full: "},
      {"no hook", 0, false, nullptr, nullptr},
  };
  for (const Case &c : cases) {
    given_up.clear();
    DIAG_Set_Output_Failed(c.hook);
    testing::internal::CaptureStderr();
    start_engine({.output = "/dev/full", .append = c.append});
    EXPECT_EQ(DIAG_Output_File_Open(), 1) << c.what;
    if (c.text_first) DIAG_Write_Text("a tool's line\n", 14);
    report(6, "tulvo", 5079, "-", "a");
    EXPECT_EQ(DIAG_Output_File_Open(), 0) << c.what;
    report(6, "tulvo", 5079, "-", "b");
    if (!c.text_first) DIAG_Write_Text("a tool's line\n", 14);
    DIAG_End();
    std::string said = c.said ? std::string(c.said) + std::strerror(ENOSPC) + "\n" : "";
    std::string expected = c.text_first ? said + "a tool's line\n" + unknown_a + unknown_b
                                        : said + unknown_a + unknown_b + "a tool's line\n";
    EXPECT_EQ(testing::internal::GetCapturedStderr(), expected) << c.what;
    EXPECT_EQ(given_up.size(), c.hook ? 1u : 0u) << c.what;
  }
  DIAG_Set_Output_Failed(nullptr);
}

// A file that fills during the run keeps what it took; the report it
// refused goes to standard error whole, the cause named (a file size limit
// here, "File too large"; it limits the file that holds the death test's
// standard error too, which stays below the earlier notes' size).
TEST(DiagOutputFileDeathTest, AFileThatFillsKeepsWhatItTook) {
  const std::string path = diag_test_file("fills");
  std::string earlier;
  while (earlier.size() < 1000) earlier += "earlier notes\n";
  { std::ofstream(path) << earlier; }
  const rlim_t room = earlier.size() + std::strlen(unknown_a) + 20;  // and part of the second
  auto run = [&] {
    std::signal(SIGXFSZ, SIG_IGN);
    DIAG_Set_Output_Failed(note_given_up);
    start_engine({.output = path.c_str(), .append = 1});
    rlimit limit{room, room};
    setrlimit(RLIMIT_FSIZE, &limit);
    report(6, "tulvo", 5079, "-", "a");
    report(6, "tulvo", 5079, "-", "b");
    DIAG_Write_Text("a tool's line\n", 14);
    DIAG_End();
    std::exit(given_up.size() == 1 ? 0 : 2);
  };
  EXPECT_EXIT(run(), testing::ExitedWithCode(0),
              "^given up " + path + ": File too large\n" + unknown_b + "a tool's line\n$");
  EXPECT_EQ(read_file(path), earlier + unknown_a + std::string(unknown_b).substr(0, 20));
}

// A FIFO whose reader is slow is written without blocking: when it takes
// no more, the write-wait hook decides. Waiting until the reader has read
// on, the text arrives whole; a hook that says the run is ending drops the
// rest, and the file is no broken file: it stays open, nothing is said and
// nothing goes to standard error.
int fifo_reader = -1;
std::string fifo_read;
int write_waits = 0;

void read_fifo() {
  char buffer[1 << 16];
  ssize_t got;
  while ((got = read(fifo_reader, buffer, sizeof buffer)) > 0)
    fifo_read.append(buffer, static_cast<size_t>(got));
}

bool read_on(int) {
  ++write_waits;
  read_fifo();
  return true;
}

bool run_ending(int) {
  ++write_waits;
  return false;
}

TEST(DiagOutputFile, AFifoThatTakesNoMoreWaitsThroughTheHook) {
  struct Case {
    const char *what;
    diag_write_wait_hook hook;
    bool whole;
  } cases[] = {
      {"the reader reads on", read_on, true},
      {"the run is ending", run_ending, false},
  };
  const std::string fifo = diag_test_file("fifo");
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  std::string text;
  while (text.size() < (1 << 18)) text += "a tool's line of text, one of many\n";
  for (const Case &c : cases) {
    // The test's end reads and writes, so that the engine's open waits for
    // no reader and the test's reads wait for nothing.
    fifo_reader = open(fifo.c_str(), O_RDWR | O_NONBLOCK);
    ASSERT_GE(fifo_reader, 0);
    fifo_read.clear();
    write_waits = 0;
    given_up.clear();
    DIAG_Set_Output_Failed(note_given_up);
    DIAG_Set_Write_Wait(c.hook);
    testing::internal::CaptureStderr();
    start_engine({.output = fifo.c_str()});
    DIAG_Write_Text(text.data(), text.size());
    EXPECT_EQ(DIAG_Output_File_Open(), 1) << c.what;
    DIAG_End();
    read_fifo();
    close(fifo_reader);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "") << c.what;
    EXPECT_GE(write_waits, 1) << c.what;
    EXPECT_EQ(given_up.size(), 0u) << c.what;
    if (c.whole)
      EXPECT_TRUE(fifo_read == text) << c.what << ": " << fifo_read.size() << " bytes";
    else
      EXPECT_TRUE(fifo_read.size() < text.size() && text.starts_with(fifo_read)) << c.what;
  }
  DIAG_Set_Write_Wait(nullptr);
  DIAG_Set_Output_Failed(nullptr);
}

// A reader that has gone (a FIFO's reader that took what it wanted and
// closed) makes a broken file, not a signal: the hook is told once of the
// broken pipe, the texts go to standard error whole, and the process lives
// on, the SIGPIPE the write raised taken back. A SIGPIPE that was pending
// when the write began (sent from outside) stays pending. Each case runs
// in a process of its own, SIGPIPE at its default action.
TEST(DiagOutputFileDeathTest, AReaderThatHasGoneIsABrokenFileNotASignal) {
  struct Case {
    const char *what;
    bool held;         // the caller holds SIGPIPE back
    bool sent_before;  // one from outside is pending as the write begins
  } cases[] = {
      {"SIGPIPE at its default action", false, false},
      {"SIGPIPE held back by the caller", true, false},
      {"a SIGPIPE from outside pending", true, true},
  };
  for (const Case &c : cases) {
    auto run = [&] {
      std::signal(SIGPIPE, SIG_DFL);
      sigset_t pipe_only;
      sigemptyset(&pipe_only);
      sigaddset(&pipe_only, SIGPIPE);
      if (c.held) sigprocmask(SIG_BLOCK, &pipe_only, nullptr);
      if (c.sent_before) {
        const pid_t sender = fork();
        if (sender == 0) _exit(kill(getppid(), SIGPIPE) == 0 ? 0 : 1);
        int status = 0;
        if (waitpid(sender, &status, 0) != sender || status != 0) std::_Exit(3);
      }
      int ends[2];
      if (pipe(ends) != 0) std::_Exit(3);
      const std::string path = "/proc/self/fd/" + std::to_string(ends[1]);
      DIAG_Set_Output_Failed(note_given_up);
      start_engine({.output = path.c_str()});
      close(ends[0]);
      DIAG_Write_Text("a tool's line\n", 14);
      DIAG_Write_Text("another\n", 8);
      DIAG_End();
      sigset_t pending;
      sigpending(&pending);
      const bool still_pending = sigismember(&pending, SIGPIPE) == 1;
      std::_Exit(given_up.size() == 1 && still_pending == c.sent_before ? 0 : 2);
    };
    EXPECT_EXIT(run(), testing::ExitedWithCode(0),
                "^given up /proc/self/fd/[0-9]+: Broken pipe\na tool's line\nanother\n$")
        << c.what;
  }
}

TEST(DiagOutputFile, EndTwiceClosesOnceAndLaterReportsGoToStandardError) {
  start_engine({});
  DIAG_End();
  DIAG_End();
  testing::internal::CaptureStderr();
  report(6, "tulvo", 5079, "-", "d");
  EXPECT_EQ(testing::internal::GetCapturedStderr(),
            "tulvo: warning #10006: ignoring unknown option '-d'\n");
}

TEST(DiagInit, CountsTheFrontEndMessages) {
  start_engine({});
  diag_output();
  EXPECT_EQ(diag_num_edg_messages, 2309);
}

struct split_case {
  const char *text;
  std::vector<std::string> items;
};

TEST(DiagInit, ListsAreCutAtUnescapedCommas) {
  const split_case cases[] = {
      // clang-format off
      {"10006,warn", {"10006", "warn"}}, {"a\\,b,c", {"a\\,b", "c"}}, {"a,", {"a"}},
      {",a", {"", "a"}},                 {"a,,b", {"a", "", "b"}},    {"a\\,", {"a\\,"}},
      {"", {}},                          {nullptr, {}},
      // clang-format on
  };
  for (const split_case &c : cases) {
    diag_list list{};
    diag_split_list(list, c.text);
    std::vector<std::string> items(list.item, list.item + list.count);
    EXPECT_EQ(items, c.items) << (c.text ? c.text : "(null)");
  }
}

TEST(DiagInit, ListsGrowPastTheirFirstCapacity) {
  std::string text;
  for (int i = 0; i < 300; ++i) text += "E:" + std::to_string(20000 + i) + ",";
  text += "D:10006";
  start_engine({.enable = text.c_str()});
  report(7, "tulvo", 5079, "-", "e");
  EXPECT_EQ(diag_enable_disable_args.count, 301);
  EXPECT_EQ(diag_output(), "");
}

TEST(DiagIds, LookupsBetweenIdsAndMnemonics) {
  EXPECT_STREQ(DIAG_Get_Numeric_Id("ignoring_unknown_option1"), "10006");
  EXPECT_STREQ(DIAG_Get_Numeric_Id("DIAG_at_line"), "13009");
  EXPECT_EQ(DIAG_Get_Numeric_Id("no_such_message"), nullptr);
  EXPECT_STREQ(DIAG_Get_Mnemonic_Id("10006"), "ignoring_unknown_option1");
  EXPECT_STREQ(DIAG_Get_Mnemonic_Id("  +10006abc"), "ignoring_unknown_option1");
  EXPECT_STREQ(DIAG_Get_Mnemonic_Id("x"), "cfe_message_0");  // no digits reads as 0
  EXPECT_EQ(DIAG_Get_Mnemonic_Id("99999"), nullptr);
  EXPECT_EQ(DIAG_Get_Mnemonic_Id("99999999999999999999"), nullptr);
}

}  // namespace
