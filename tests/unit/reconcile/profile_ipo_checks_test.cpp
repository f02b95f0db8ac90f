// The profile and IPO checks of the reconciliation, from the option globals
// as the reader leaves them.
#include "reconcile/reconcile_test_support.h"

#include "driver/reconcile/profile_ipo_checks.h"
#include "driver/reconcile/reconcile_late.h"

namespace {

// Checks how the profile and IPO options settle against one another, and that a missing profile
// directory ends the run. Table rows go through SetUp(), read(), two reconciliation steps and
// expect_values(), in that order, because the steps work on globals that the reader fills. The
// fatal case stands in a test of its own, since it needs a child process to exit in.
struct profile_case {
  strings words;
  std::vector<expected_value> values;
  std::string messages;
};

TEST_F(ReconcileTest, ProfileAndIpoChecks) {
  // Two rows show how the profile names are derived: "run/prof.data" loses its extension and gives
  // "run/prof.dpi" and "run/prof.spi", while "prof" has none to lose and gives "prof.dpi". A
  // hotness threshold of 10 survives with "-prof-use" and "-prof-func-order", but falls back to -1
  // with a warning when given alone.
  const std::vector<profile_case> cases = {
      // clang-format off
      {{"-prof-gen", "-ipo", "a.f90"},
       {IS(OPT_optim_ipo_level_val, "0"), IS(OPT_optim_interproc_flag3, "0"), IS(link_with_morva_pgo_library_flag, "1"),
        IS(link_with_morva_support_library_flag, "1")},
       warning("10187", "PGOPTI instrumentation disables multifile optimizations")},
      {{"-prof-gen", "-ip", "a.f90"}, {IS(OPT_optim_interproc_flag3, "0")},
       warning("10188", "PGOPTI instrumentation disables IP optimizations")},
      {{"-prof-file", "run/prof.data", "a.f90"},
       {IS(dpi_file_name, "run/prof.dpi"), IS(spi_file_name, "run/prof.spi")}, ""},
      {{"-prof-file", "prof", "a.f90"}, {IS(dpi_file_name, "prof.dpi")}, ""},
      {{"-prof-hotness-threshold10", "a.f90"}, {IS(OPT_optim_pgo_hotness_val, "-1")},
       cmdline_warning("10304", "use of -prof-hotness-threshold requires -prof-use and either -prof-func-groups or "
                                "-prof-func-order")},
      {{"-prof-use", "-prof-func-order", "-prof-hotness-threshold10", "a.f90"},
       {IS(OPT_optim_pgo_hotness_val, "10")}, ""},
      {{"-prof-use", "-no-prof-src-dir", "-prof-src-root-cwd", "a.f90"}, {},
       cmdline_warning("10120", "overriding '-prof-src-root-cwd' with '-no-prof-src-dir'")},
      {{"-ipo", "a.f90"},
       {IS(OPT_optim_ipo_phase_val, "5"), IS(OPT_optim_interproc_flag3, "1")}, ""},
      {{"-ipo-c", "a.f90"}, {IS(OPT_optim_ipo_phase_val, "4")}, ""},
      {{"-ipo", "-prof-func-order", "a.f90"}, {IS(OPT_optim_ipo_level_val, "1")},
       warning("10300", "function ordering and/or data ordering disables multifile optimizations")},
      {{"-ipo", "-ipo-il", "-S", "a.f90"}, {IS(OPT_optim_ipo_obj_flag3, "1")}, ""},
      {{"a.f90"}, {IS(OPT_optim_ipo_phase_val, "0"), IS(dpi_file_name, "(null)")}, ""},
      // clang-format on
  };
  for (const profile_case &c : cases) {
    SetUp();
    const std::string tag = join(c.words);
    const std::string read_messages = read(c.words);
    // The marker step goes first, so what it records about "-ip" is in place when
    // fix_additional_options() runs.
    EXPECT_EQ(settle({settle_ip_and_intrinsic_markers, fix_additional_options}), c.messages)
        << tag << " (reader: " << read_messages << ")";
    expect_values(c.values, tag);
  }
}

TEST_F(ReconcileTest, MissingProfileDirectoryEndsTheRun) {
  read({"-prof-dir", "no/such/dir", "a.f90"});
  // The exit happens in a child process, so the test program lives on. The text is a pattern
  // searched for in the child's standard error, so a prefix before it is accepted. The relative
  // path must not exist under the working directory.
  EXPECT_EXIT(fix_additional_options(), testing::ExitedWithCode(1),
              "directory 'no/such/dir' does not exist");
}

}  // namespace
