// Which questions to the tools a run starts ahead: the compile's (the
// assembler's version probe and "ld -v") and the link's (gcc's search list),
// and the early reading of the rule of a link of objects held to what the
// reconciliation settles, for every option.
#include "driver/link/tool_queries.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <vector>

#include "driver/base/globals.h"
#include "driver/cmdline/prescan.h"
#include "driver/files/tempfiles.h"
#include "driver/link/link_state.h"
#include "driver/options/options.h"
#include "driver/reconcile/reconcile.h"
#include "driver/target/cfg_store.h"
#include "driver/target/gcc_facts.h"
#include "files/scratch_dirs.h"
#include "options/entry_spellings.h"
#include "options/options_test_support.h"
#include "reconcile/reconcile_test_support.h"
#include "target/fake_gnu_driver.h"

namespace {

struct run_case {
  const char *what;
  std::vector<int32_t> kinds;  // the sources
  int32_t phase_limit;
  void (*set)();  // the options beyond the defaults
  bool compiles, reads_list;
};

void no_options() {}

const run_case cases[] = {
    // clang-format off
    {"compile and link", {MT_FORTRAN_90_SOURCE}, phase::link, no_options, true, true},
    {"-c", {MT_FORTRAN_SOURCE}, phase::object, no_options, true, false},
    {"-S", {MT_FORTRAN_90_PREPROC_IN}, phase::assembly, no_options, true, false},
    {"-E", {MT_FORTRAN_90_SOURCE}, phase::preprocess_to_stdout, no_options, false, false},
    {"-syntax-only", {MT_FORTRAN_90_SOURCE}, phase::syntax_check, no_options, false, false},
    {"objects only", {}, phase::link, no_options, false, true},
    {"assembly source", {MT_ASSEMBLY_SOURCE}, phase::link, no_options, false, true},
    {"a C source", {MT_FORTRAN_90_SOURCE, MT_C_SOURCE}, phase::link, no_options, true, false},
    {"-dumpmachine", {MT_FORTRAN_90_SOURCE}, phase::link, [] { OPT_dumpmachine_flag = 1; }, false, true},
    {"-no-use-ld", {MT_FORTRAN_90_SOURCE}, phase::link, [] { OPT_use_ld_flag = 0; }, true, false},
    {"-ipo", {MT_FORTRAN_90_SOURCE}, phase::link, [] { OPT_optim_ipo_level_val = 1; }, true, false},
    {"-shared, no crti", {MT_FORTRAN_90_SOURCE}, phase::link,
     [] {
       OPT_shared_object_flag = 1;
       unix_link_with_crti_flag = 0;
       OPT_use_cxx_lib_val = cxx_lib::morva;
     },
     true, false},
    {"-nostartfiles, GNU C++ library", {MT_FORTRAN_90_SOURCE}, phase::link,
     [] {
       OPT_no_startfiles_flag = 1;
       OPT_use_cxx_lib_val = cxx_lib::gnu;
     },
     true, true},
    {"-nostartfiles, own C++ library", {MT_FORTRAN_90_SOURCE}, phase::link,
     [] {
       OPT_no_startfiles_flag = 1;
       OPT_use_cxx_lib_val = cxx_lib::morva;
     },
     true, false},
    {"-gcc-root", {MT_FORTRAN_90_SOURCE}, phase::link, [] { OPT_gcc_root_name = "/opt/gcc"; }, true,
     false},
    {"start files from a spec", {MT_FORTRAN_90_SOURCE}, phase::link,
     [] {
       cfg_add_spec_value("link_start_files", "crt0.o");
       OPT_use_cxx_lib_val = cxx_lib::morva;
     },
     true, false},
    {"start files spec emptied", {MT_FORTRAN_90_SOURCE}, phase::link,
     [] { cfg_add_spec_value("link_start_files", nullptr); }, true, true},
    // clang-format on
};

TEST(ToolQueries, StartedOnlyWhenTheRunWillAskThem) {
  unsetenv("GCCROOT");
  for (const run_case &c : cases) {
    start_linux_run();
    cfg_init(options, options_max);
    dev_usr_bin_dir = nullptr;
    OPT_use_ld_flag = 1;
    v_free(sourcev);
    for (int32_t kind : c.kinds) v_add_member(sourcev, "s", kind);
    OPT_phaselim_val = c.phase_limit;
    c.set();
    EXPECT_EQ(run_compiles_fortran(), c.compiles) << c.what;
    EXPECT_EQ(link_reads_gnu_search_list(), c.reads_list) << c.what;
    cfg_add_spec_value("link_start_files", nullptr);
  }
}

// What a run of one command line leaves: ended before the link (an error,
// or a print-only option answered by the reconciliation), or the early
// answer (link_runs_whole_program, read after the reader) and the settled
// one (a link of objects alone with IPO on, once the reconciliation is
// done).
struct judged {
  bool ended = false;
  int status = 0;  // the run's exit status, when it ended
  bool early = false, settled = false;
};

void PrintTo(const judged &j, std::ostream *os) {
  if (j.ended)
    *os << "ended with status " << j.status;
  else
    *os << "early " << j.early << ", settled " << j.settled;
}

constexpr int kJudged = 100;  // above every status the driver ends with

// Reads and reconciles the words in a child of its own, since the reader
// or the reconciliation may end the run; its exit status says what it left.
pid_t start_judging(const strings &words) {
  const pid_t child = fork();
  if (child != 0) return child;
  const int null = open("/dev/null", O_WRONLY);
  dup2(null, 1);
  dup2(null, 2);
  strings line = words;
  line.insert(line.begin(), "tulvo");
  std::vector<char *> argv;
  for (std::string &w : line) argv.push_back(w.data());
  argv.push_back(nullptr);
  const int argc = static_cast<int>(line.size());
  prescan_all_options(argc, argv.data());
  if ((read_command_line(argc, argv.data()) & 0xff) == 0) _exit(1);
  const bool early = link_runs_whole_program();
  fix_options_and_globals();
  const bool settled = link_of_objects_alone() && ipo_on();
  remove_files();
  _exit(kJudged + (early ? 2 : 0) + (settled ? 1 : 0));
}

judged finish_judging(pid_t child) {
  int status = 0;
  judged j;
  if (child < 0 || waitpid(child, &status, 0) != child || !WIFEXITED(status)) {
    j.ended = true;
    j.status = -1;
    return j;
  }
  const int code = WEXITSTATUS(status);
  if (code < kJudged) {
    j.ended = true;
    j.status = code;
    return j;
  }
  j.early = (code - kJudged) & 2;
  j.settled = (code - kJudged) & 1;
  return j;
}

judged judge(const strings &words) { return finish_judging(start_judging(words)); }

// Whether the early answer holds: it is what the reconciliation settles,
// and no question starts for a run that a print-only option ends there. A
// run an error ends may leave a started question unasked.
bool early_holds(const judged &j) {
  if (j.ended) return j.status != 0 || !j.early;
  return j.early == j.settled;
}

// link_runs_whole_program reads, ahead of GCC discovery, the rule by which
// the reconciliation turns the multi-file run on at a link of objects:
// read before the reconciliation, it must say what the reconciliation then
// settles, for each kind of command line.
TEST_F(ReconcileTest, EarlyWholeProgramRuleAgreesWithTheReconciliation) {
  enum settles { plain, whole_program, ended };
  const struct {
    strings words;
    settles want;
  } cases[] = {
      {{"b.o", "c.o"}, whole_program},
      {{"-no-ipo", "b.o"}, plain},
      {{"-ipo-c", "b.o"}, whole_program},             // its object made, no link
      {{"-no-ipo", "-ipo-c", "b.o"}, whole_program},  // a phase of IPO turns it on again
      {{"libz.a"}, whole_program},
      {{"a.f90", "b.o"}, plain},
      {{"-prof-gen", "b.o"}, plain},
      {{"-diag-enable", "sv", "b.o"}, whole_program},
      {{"-no-ipo", "-diag-enable", "sv", "b.o"}, whole_program},
      {{"-dumpmachine", "b.o"}, ended},
      {{"-Wl,--verbose"}, plain},  // a link with nothing named for the run
      {{"-c", "b.o"}, plain},      // no link
  };
  for (const char *name : {"a.f90", "b.o", "c.o", "libz.a"}) std::ofstream(name).put('\n');
  for (const auto &c : cases) {
    const std::string tag = join(c.words);
    const judged got = judge(c.words);
    EXPECT_TRUE(early_holds(got)) << tag << ": " << testing::PrintToString(got);
    if (c.want == ended)
      EXPECT_TRUE(got.ended && got.status == 0) << tag << ": " << testing::PrintToString(got);
    else
      EXPECT_EQ(got.settled, c.want == whole_program) << tag << ": " << testing::PrintToString(got);
  }
}

// What an entry spelled so stores: its handler, targets, value and the
// words after its name, not the name (an underscore twin, "-ipo-" beside
// "-no-ipo").
std::string what_it_sets(const option_rec &e, const strings &words) {
  std::ostringstream key;
  key << reinterpret_cast<const void *>(e.handler) << ' ' << e.target << ' ' << e.target2 << ' '
      << e.value << ' ' << static_cast<int>(e.arg_type) << ' ' << static_cast<int>(e.arg_kind)
      << ' ' << e.arg_keyword;
  const std::string name = std::string("-") + e.name;
  key << ' ' << words[0].substr(std::min(name.size(), words[0].size()));
  for (size_t k = 1; k < words.size(); ++k) key << ' ' << words[k];
  return key.str();
}

// GCC discovery asks a scripted gcc and the assembler's probe a script, and
// the linker's version is known, so that the runs of every option ask
// nothing of the real tools.
class EarlyRuleForEveryOption : public ReconcileTest {
 protected:
  void SetUp() override {
    ReconcileTest::SetUp();
    const std::string tools = dir_ + "/tools", install = dir_ + "/gcc";
    std::filesystem::create_directories(tools);
    std::filesystem::create_directories(install);
    for (const char *tool : {"gcc", "g++", "as"})
      write_file(tools + "/" + tool, kFakeGnuDriver, 0755);
    setenv("PATH", (tools + ":/usr/bin:/bin").c_str(), 1);
    setenv("FAKE_INSTALL", install.c_str(), 1);
    setenv("GXX_ROOT", install.c_str(), 1);  // one question less
    linux_linker_version = "2.40";
  }
  void TearDown() override {
    linux_linker_version = nullptr;
    ReconcileTest::TearDown();
  }

  scoped_env path_{"PATH", nullptr};
  scoped_env log_{"FAKE_LOG", "/dev/null"};
  scoped_env install_{"FAKE_INSTALL", nullptr};
  scoped_env gxx_root_{"GXX_ROOT", nullptr};
};

// A setting that changes the reconciliation's rule changes it for the early
// reading too, whichever option brings it: every entry of the option table,
// as a user types it, read alone before an object. Each reads and settles
// in a child of its own, eight side by side.
TEST_F(EarlyRuleForEveryOption, AgreesWithTheReconciliation) {
  std::ofstream("b.o").put('\n');
  std::vector<strings> lines;
  std::set<std::string> seen;
  for (int32_t i = 1; i < options_max; ++i)
    for (strings words : spellings_of(options[i], 1)) {
      // Twins that store the same through the same handler are read once.
      if (!seen.insert(what_it_sets(options[i], words)).second) continue;
      words.push_back("b.o");
      lines.push_back(words);
    }
  ASSERT_FALSE(lines.empty());
  constexpr size_t kSideBySide = 8;
  for (size_t at = 0; at < lines.size(); at += kSideBySide) {
    const size_t end = std::min(lines.size(), at + kSideBySide);
    std::vector<pid_t> running;
    for (size_t k = at; k < end; ++k) running.push_back(start_judging(lines[k]));
    for (size_t k = at; k < end; ++k) {
      const judged got = finish_judging(running[k - at]);
      EXPECT_TRUE(early_holds(got)) << join(lines[k]) << ": " << testing::PrintToString(got);
    }
  }
}

}  // namespace
