// Which questions to the tools a run starts ahead: the compile's (the
// assembler's version probe and "ld -v") and the link's (gcc's search list),
// and the early rule of a link of objects held to the reconciliation's.
#include "driver/link/tool_queries.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <vector>

#include "driver/base/globals.h"
#include "driver/files/tempfiles.h"
#include "driver/options/options.h"
#include "driver/reconcile/reconcile.h"
#include "driver/target/cfg_store.h"
#include "driver/target/gcc_facts.h"
#include "options/options_test_support.h"
#include "reconcile/reconcile_test_support.h"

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

// What the reconciliation leaves a run: ended by it (a print-only option is
// answered there), or whether the link runs the multi-file run over the
// objects alone: the link reached with the optimisation on, no source, and
// an object or library for the run to take.
enum class settled { ended, whole_program, plain };

void PrintTo(settled s, std::ostream *os) {
  *os << (s == settled::ended ? "ended" : s == settled::whole_program ? "whole program" : "plain");
}

// Finishes the reconciliation in a child of its own, since a print-only
// option ends the run in it.
settled settle_in_child() {
  const pid_t child = fork();
  if (child == 0) {
    const int null = open("/dev/null", O_WRONLY);
    dup2(null, 1);
    dup2(null, 2);
    fix_options_and_globals();
    bool takes = false;
    for (int32_t i = 0; i < objlibuv.cnt; i++)
      takes = takes || objlibuv.types[i] == MT_OBJECT || objlibuv.types[i] == MT_LIBRARY;
    const bool whole =
        phase::links(OPT_phaselim_val) && ipo_on() && number_of_sources == 0 && takes;
    remove_files();
    _exit(whole ? 10 : 11);
  }
  int status = 0;
  EXPECT_EQ(waitpid(child, &status, 0), child);
  if (WIFEXITED(status) && WEXITSTATUS(status) == 0) return settled::ended;
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) >= 10) << "status " << status;
  return WIFEXITED(status) && WEXITSTATUS(status) == 10 ? settled::whole_program : settled::plain;
}

// link_runs_whole_program restates, ahead of GCC discovery, the rule by
// which settle_ipo_level turns the multi-file run on at a link of objects:
// read before the reconciliation, it must say what the reconciliation then
// settles, for each kind of command line.
TEST_F(ReconcileTest, EarlyWholeProgramRuleAgreesWithTheReconciliation) {
  const struct {
    strings words;
    settled want;
  } cases[] = {
      {{"b.o", "c.o"}, settled::whole_program},
      {{"-no-ipo", "b.o"}, settled::plain},
      {{"-ipo-c", "b.o"}, settled::whole_program},  // its object made, no link
      {{"libz.a"}, settled::whole_program},
      {{"a.f90", "b.o"}, settled::plain},
      {{"-prof-gen", "b.o"}, settled::plain},
      {{"-diag-enable", "sv", "b.o"}, settled::whole_program},
      {{"-dumpmachine", "b.o"}, settled::ended},
      {{"-Wl,--verbose"}, settled::plain},  // a link with nothing named for the run
  };
  for (const auto &c : cases) {
    SetUp();
    for (const char *name : {"a.f90", "b.o", "c.o", "libz.a"}) std::ofstream(name).put('\n');
    const std::string tag = join(c.words);
    read(c.words);
    const bool early = link_runs_whole_program();
    const settled got = settle_in_child();
    EXPECT_EQ(got, c.want) << tag;
    EXPECT_EQ(early, got == settled::whole_program) << tag;
  }
}

}  // namespace
