// The files the driver writes for its tools: the quoting of an argument
// file, the GNU quoting of a response file and the exec limits that call
// for one, a failed write, and the variable a refused line break is traced
// back to.
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <deque>
#include <string>
#include <vector>

#include "driver/base/drvmsg.h"
#include "driver/files/tempfiles.h"
#include "driver/tools/runtool.h"
#include "driver/tools/tool_files.h"
#include "env/env_vars.h"
#include "files/scratch_dirs.h"

namespace {

// Unsets every variable of the table, for the caller's scope.
std::deque<scoped_env> without_table_env() {
  std::deque<scoped_env> cleared;
  for (const env_row &row : env_rows) cleared.emplace_back(row.name, nullptr);
  return cleared;
}

// The table's rows with the line each stands at, so that a row that fails
// is named where it is written.
struct env_line {
  const char *name;
  int line;
};
const env_line env_lines[] = {
#define ENV_VAR(var, name, reach, what) {name, __LINE__},
#include "env/env_vars.def"
};

}  // namespace

TEST(QuoteArg, BlanksAndAFinalBackslash) {
  EXPECT_STREQ(quote_string_arg_if_necessary("plain"), "plain");
  EXPECT_STREQ(quote_string_arg_if_necessary("a b"), "\"a b\"");
  EXPECT_STREQ(quote_string_arg_if_necessary("a b\\"), "\"a b\\\\\"");
  std::string longest(4095, 'x');
  EXPECT_EQ(std::string(quote_string_arg_if_necessary(longest.c_str())), longest);
}

TEST(QuoteArgDeathTest, TooLongEndsTheRun) {
  prog_name = "tulvo";
  std::string arg(4096, 'x');
  EXPECT_EXIT(quote_string_arg_if_necessary(arg.c_str()), testing::ExitedWithCode(1),
              "argument is too long");
}

// What GNU tools split back into the same words: each blank, tab, line
// end, quote and backslash escaped, an empty word a pair of quotes.
TEST(ResponseFile, GnuQuoting) {
  const char *argv[] = {"ld",        "plain",     "a b", "t\tab",     "two\nlines", "it's",
                        "say \"x\"", "c:\\dir\\", "",    "v\vf\fr\r", nullptr};
  EXPECT_EQ(response_file_text(const_cast<char *const *>(argv)), "plain\n"
                                                                 "a\\ b\n"
                                                                 "t\\\tab\n"
                                                                 "two\\\nlines\n"
                                                                 "it\\'s\n"
                                                                 "say\\ \\\"x\\\"\n"
                                                                 "c:\\\\dir\\\\\n"
                                                                 "\"\"\n"
                                                                 "v\\\vf\\\fr\\\r\n");
}

// The kernel's limits: 32 pages for one word, its null included, and the
// argument space for all words, environment and pointers together (a
// quarter of the stack limit, which the test fixes at 8 MiB).
TEST(ResponseFile, ExecLimits) {
  rlimit saved{};
  getrlimit(RLIMIT_STACK, &saved);
  rlimit stack = saved;
  stack.rlim_cur = 8 << 20;
  if (saved.rlim_max != RLIM_INFINITY && saved.rlim_max < stack.rlim_cur) GTEST_SKIP();
  ASSERT_EQ(setrlimit(RLIMIT_STACK, &stack), 0);
  const size_t word_limit = 32 * static_cast<size_t>(sysconf(_SC_PAGESIZE));
  const std::string longest(word_limit - 1, 'x'), too_long(word_limit, 'x'), name(99, 'n');
  struct {
    const char *what;
    std::vector<std::string> words;
    bool exceeds;
  } cases[] = {
      {"short", {"ld", "-o", "a.out", "a.o"}, false},
      {"longest word", {"ld", longest}, false},
      {"word too long", {"ld", "a.o", too_long}, true},
      {"1 MiB of names", std::vector<std::string>(10000, name), false},
      {"3 MiB of names", std::vector<std::string>(30000, name), true},
  };
  for (auto &c : cases) {
    std::vector<char *> argv;
    for (std::string &w : c.words) argv.push_back(w.data());
    argv.push_back(nullptr);
    EXPECT_EQ(exceeds_exec_limits(argv.data()), c.exceeds) << c.what;
  }
  setrlimit(RLIMIT_STACK, &saved);
}

TEST(ArgfileDeathTest, AFailedWriteEndsTheRunBeforeTheTool) {
  prog_name = "tulvo";
  std::string dir = scratch_dir();
  auto run_with_small_file_limit = [&] {
    drv_temp_dir_name = dir.c_str();
    std::signal(SIGXFSZ, SIG_IGN);
    rlimit limit{4096, 4096};  // room for the message, not for the file
    setrlimit(RLIMIT_FSIZE, &limit);
    std::string marker = dir + "/ran", big(8000, 'x');
    const char *argv[] = {"/bin/touch", marker.c_str(), big.c_str(), nullptr};
    callsys("touch", const_cast<char *const *>(argv), nullptr, nullptr, 1);
    std::exit(exists(marker) ? 2 : 0);
  };
  EXPECT_EXIT(run_with_small_file_limit(), testing::ExitedWithCode(1),
              "could not write to argument file '.*arg'");
}

// Which environment variable put a line break into a tool's word: the one
// whose line-broken field the word holds, a field of a list such as FPATH
// by itself; none for a break that came from elsewhere.
TEST(LineBreakVariable, NamesTheVariableWhoseBrokenFieldTheWordHolds) {
  const std::deque<scoped_env> cleared = without_table_env();
  scoped_env tmpdir("TMPDIR", "/tmp/a\nb");
  scoped_env fpath("FPATH", "/inc/one:/inc/t\rwo:/inc/three");
  scoped_env vrel2root("VREL2ROOT", "/opt/root");
  struct Case {
    const char *word;
    const char *variable;  // null: none
  } cases[] = {
      {"-mGLOB_obj_output_file=/tmp/a\nb/tulvoX/a.o", "TMPDIR"},
      {"-I/inc/t\rwo", "FPATH"},
      {"/inc/t\rwo", "FPATH"},
      {"-I/inc/one:/inc/t", nullptr},      // a part of the field only
      {"a\nb.f90", nullptr},               // another line break
      {"-I/opt/root\n/include", nullptr},  // the variable holds none
  };
  for (const Case &c : cases) {
    const char *got = line_break_variable(c.word);
    if (c.variable == nullptr)
      EXPECT_EQ(got, nullptr) << c.word;
    else
      EXPECT_STREQ(got, c.variable) << c.word;
  }
}

// Every row of the table, whatever its mark says, is named where a word
// holds the line-broken field of its value, and only there: a word that
// holds none of it, or a break from elsewhere, names no row, and such a
// command runs.
TEST(LineBreakVariable, EveryRowIsNamedWhereItsValueCarriesTheBreak) {
  const std::deque<scoped_env> cleared = without_table_env();
  const char *elsewhere[] = {"ld", "-L/w", "-I/x/y", "a\nb.o", nullptr};
  for (const env_line &row : env_lines) {
    SCOPED_TRACE(testing::Message() << "env_vars.def:" << row.line << ": " << row.name);
    scoped_env broken(row.name, "/x/y\nz:/w");
    EXPECT_STREQ(line_break_variable("-I/x/y\nz/include"), row.name);
    EXPECT_STREQ(line_break_variable("/x/y\nz"), row.name);
    for (int i = 1; elsewhere[i] != nullptr; i++)
      EXPECT_EQ(line_break_variable(elsewhere[i]), nullptr) << elsewhere[i];
    check_env_line_breaks(const_cast<char *const *>(elsewhere));
  }
}

// A command whose words go on its command line, or into a response file,
// is refused for a line break from the environment (LIBRARY_PATH's, on a
// link line), and is run for one from anywhere else.
TEST(CheckEnvLineBreaksDeathTest, RefusesOnlyABreakFromTheEnvironment) {
  prog_name = "tulvo";
  const std::deque<scoped_env> cleared = without_table_env();
  scoped_env library_path("LIBRARY_PATH", "/lib/a\nb:/lib/c");
  const char *theirs[] = {"ld", "-L/lib/c", "a\nb.o", nullptr};
  check_env_line_breaks(const_cast<char *const *>(theirs));
  const char *broken[] = {"ld", "-L/lib/c", "-L/lib/a\nb", nullptr};
  EXPECT_EXIT(check_env_line_breaks(const_cast<char *const *>(broken)), testing::ExitedWithCode(1),
              "10057: environment variable 'LIBRARY_PATH' holds a line break");
}
