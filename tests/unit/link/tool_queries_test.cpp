// Which questions to the tools a run starts ahead: the compile's (the
// assembler's version probe and "ld -v") and the link's (gcc's search list).
#include "driver/link/tool_queries.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

#include "driver/base/globals.h"
#include "driver/options/options.h"
#include "driver/target/cfg_store.h"
#include "driver/target/gcc_facts.h"
#include "options/options_test_support.h"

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

}  // namespace
