// The driver's message wrappers: severities, the warning-level gate, the
// plain printers and the internal-error line.
#include "driver/base/drvmsg.h"

#include <gtest/gtest.h>

#include <sys/resource.h>

#include <cstdlib>

#include "diag/diag_test_support.h"
#include "driver/base/strings_paths.h"

namespace {

// Starts the message system afresh before each test, so engine settings made by one test do not
// reach the next.
class DrvMsg : public testing::Test {
 protected:
  void SetUp() override { start_driver_messages(); }
};

// A wrapper as called with two texts, each case naming one of them.
using two_texts_wrapper = void (*)(msg_for<const char *, const char *>, const char *, const char *);

// One call of a wrapper at a given warning level, with the exact standard error text it must give;
// an empty text means the message is held back.
struct gate_case {
  two_texts_wrapper wrapper;
  int32_t level;
  const char *expected;
};

// The command line warning needs level 5 and the command line remark level 4, while warn, error
// and remark print even at level 1. Level -1 passes the gate because as an unsigned number it is
// 4294967295.
TEST_F(DrvMsg, SeveritiesAndTheWarningLevelGate) {
  constexpr const char *cw = "tulvo: command line warning #10006: ignoring unknown option '-foo'\n";
  constexpr const char *cr = "tulvo: command line remark #10006: ignoring unknown option '-foo'\n";
  const gate_case cases[] = {
      {cmdline_warn, 5, cw},
      {cmdline_warn, 4, ""},
      {cmdline_warn, 1, ""},
      {cmdline_warn, -1, cw},  // compared unsigned
      {cmdline_remark, 5, cr},
      {cmdline_remark, 4, cr},
      {cmdline_remark, 3, ""},
      {cmdline_remark, 1, ""},
      {warn, 1, "tulvo: warning #10006: ignoring unknown option '-foo'\n"},
      {error, 1, "tulvo: error #10006: ignoring unknown option '-foo'\n"},
      {remark, 1, "tulvo: remark #10006: ignoring unknown option '-foo'\n"},
  };
  for (const gate_case &c : cases) {
    driver_warnings_level = c.level;
    testing::internal::CaptureStderr();
    c.wrapper(msg::ignoring_unknown_option1, "-", "foo");
    EXPECT_EQ(testing::internal::GetCapturedStderr(), c.expected) << "level " << c.level;
  }
}

// The wrappers leave the decision to the engine: with these enable and warning settings neither
// the warning nor the error may leave any output.
TEST_F(DrvMsg, WrappersObeyTheEngineSettings) {
  start_engine({.enable = "D:warn", .warning = "10144"});
  warn(msg::ignoring_unknown_option1, "-", "foo");
  error(msg::no_files_specified, "tulvo", "-");
  EXPECT_EQ(diag_output(), "");
}

// EXPECT_EXIT runs the call in a child process, and the anchored pattern demands that this line be
// all it writes to standard error.
TEST_F(DrvMsg, CommandLineErrorEndsTheRunWithStatus1) {
  EXPECT_EXIT(cmdline_error(msg::no_files_specified, "tulvo", "-"), testing::ExitedWithCode(1),
              "^tulvo: command line error: no files specified; for help type \"tulvo -help\"\n$");
}

// The two printers differ in their stream: message writes to standard error and message_stdout to
// standard output, each adding the newline.
TEST_F(DrvMsg, MessagePrintsTheBareTextEvenWhenEverythingIsDisabled) {
  start_engine({.enable = "D:all"});
  testing::internal::CaptureStderr();
  testing::internal::CaptureStdout();
  message(msg::name, "x");
  message_stdout(msg::dir_and_name, "dir", "name");
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "x\n");
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "dir/name\n");
  EXPECT_EQ(diag_output(), "");
}

// Without a text the line says "Assertion failed"; a text passed in takes that place and is
// followed by two blanks before the site.
TEST_F(DrvMsg, FatalPrintsTheInternalErrorLineAndExits) {
  EXPECT_EXIT(fatal(error_site{"shared/driver/hostutil", 12}), testing::ExitedWithCode(1),
              "^tulvo: internal error: Assertion failed \\(shared/driver/hostutil, line 12\\)\n$");
  EXPECT_EXIT(
      fatal(error_site{"shared/driver/drvutils", 80}, get_drv_text(msg::driver_out_of_memory)),
      testing::ExitedWithCode(1),
      "^tulvo: internal error: out of memory  \\(shared/driver/drvutils, line 80\\)\n$");
}

// Looks up a row whose text is empty, since which rows are free depends on the table. The lookup,
// the plain printer and fatal must all stop at the same site.
TEST_F(DrvMsg, AMessageWithoutTextIsAnInternalError) {
  const msg::text_row *unused = nullptr;
  for (const msg::text_row &r : msg::text_rows)
    if (!unused && r.text[0] == '\0') unused = &r;
  if (!unused) GTEST_SKIP() << "every free driver entry is taken";
  const char *line =
      "^tulvo: internal error: Assertion failed \\(shared/driver/drvutils, line 454\\)\n$";
  EXPECT_EXIT(get_drv_text(unused->n), testing::ExitedWithCode(1), line);
  EXPECT_EXIT(unchecked::message(unused->n), testing::ExitedWithCode(1), line);
  EXPECT_EXIT(unchecked::fatal(unused->n), testing::ExitedWithCode(1), line);
}

// Takes every block the heap can still give, so that the next drv_malloc fails.
// AddressSanitizer reserves far more address space than the limit below,
// and its allocator ends the process instead of returning null.
#if defined(__SANITIZE_ADDRESS__)
constexpr bool kAddressSanitizer = true;
#elif defined(__has_feature)
// Clang reports the sanitizer through __has_feature, whereas GCC defines __SANITIZE_ADDRESS__.
constexpr bool kAddressSanitizer = __has_feature(address_sanitizer);
#else
constexpr bool kAddressSanitizer = false;
#endif

// Call this only in the child of a death test: it lowers the address-space limit of its own
// process and never frees what it takes.
void exhaust_memory() {
  rlimit limit{};
  getrlimit(RLIMIT_AS, &limit);
  rlim_t cap = rlim_t{512} << 20;
  // The soft limit may not exceed the hard one, so a hard limit below 512 MiB is used instead.
  if (limit.rlim_max != RLIM_INFINITY && limit.rlim_max < cap) cap = limit.rlim_max;
  limit.rlim_cur = cap;
  // Status 3 differs from the status 1 that the test expects, so a limit that cannot be set shows
  // up as a failure.
  if (setrlimit(RLIMIT_AS, &limit) != 0) std::_Exit(3);  // never fill an unbounded heap
  static void *volatile last;  // keeps the compiler from dropping the calls
  // Goes through blocks of 1 MiB, 64 KiB, 4 KiB, 256 and 16 bytes, each size until malloc fails,
  // so that smaller blocks fill the gaps left by larger ones.
  for (size_t size = 1u << 20; size >= 16; size /= 16) {
    do {
      last = std::malloc(size);
    } while (last != nullptr);
  }
}

TEST_F(DrvMsg, OutOfMemoryIsOneInternalErrorLine) {
  if (kAddressSanitizer)
    GTEST_SKIP() << "an address-space limit cannot hold under AddressSanitizer";
  EXPECT_EXIT(
      {
        exhaust_memory();
        drv_strdup("x");
      },
      testing::ExitedWithCode(1),
      "^tulvo: internal error: out of memory  \\(shared/driver/drvutils, line 440\\)\n$");
}

// Unknown names and numbers give null. The NE check compares addresses, not texts.
TEST_F(DrvMsg, TextsAndIdLookups) {
  EXPECT_STREQ(get_drv_text(msg::internal_error), "internal error");
  EXPECT_STREQ(get_numeric_id("ignoring_unknown_option1"), "10006");
  EXPECT_EQ(get_numeric_id("no_such_mnemonic"), nullptr);
  EXPECT_STREQ(get_mnemonic_id("10006"), "ignoring_unknown_option1");
  EXPECT_NE(get_mnemonic_id("10006"), diags[msg::ignoring_unknown_option1].mnemonic);  // a copy
  EXPECT_EQ(get_mnemonic_id("99999"), nullptr);
  EXPECT_STREQ(clean_prog_name(), "tulvo");
}

}  // namespace
