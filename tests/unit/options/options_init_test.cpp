// The start of a run: per-target defaults, the option reset with its
// defaults and the first-character index, the argument classes, the phase
// limit, and the target queries the reader and the handlers use.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>

#include "diag/diag_test_support.h"
#include "driver/base/drvmsg.h"
#include "driver/base/globals.h"
#include "driver/base/strings_paths.h"
#include "driver/cmdline/optmatch.h"
#include "driver/link/link.h"
#include "driver/link/link_target.h"
#include "driver/options/options.h"
#include "driver/target/assembler.h"
#include "driver/target/target_cfg.h"
#include "driver/target/target_fixups.h"

namespace {

// Puts the driver's globals into the state of a fresh Linux run before each test. init_target
// comes before init_options because option defaults, such as the assembler's name, are taken from
// the target. A test that changes the target must call init_options again to see the new defaults.
class StartUp : public testing::Test {
 protected:
  void SetUp() override {
    prog_name = "tulvo";
    // init_target reads GCCROOT to place the linker and assembler, so a value from the user's
    // environment would change the expected directories.
    unsetenv("GCCROOT");
    // A test before this one may have re-targeted the driver to Windows.
    link_dir_name = asm_dir_name = nullptr;
    // Cleared by hand, since the Windows target sets ".lst" and the Linux tests expect null.
    lst_ext = nullptr;
    // Must precede init_target, which turns C++ linking on when this flag is set.
    cxx_compilation_flag = 0;
    link_setup_pfn = init_link_target;
    init_target(2);
    init_options();
  }
  // The variable goes first, so that returning to target 2, Linux, does not pick up a root set by
  // the test.
  void TearDown() override {
    unsetenv("GCCROOT");
    init_target(2);
  }
};

TEST_F(StartUp, ResetGivesEveryKindItsValue) {
  for (int32_t i = 0; i < optglobs_max; i++) {
    const optglob_rec &g = optglobs[i];
    if (g.kind == TK_VECTOR) {
      EXPECT_EQ(static_cast<argvect *>(g.global)->cnt, 0) << i;
    }
    // From here on only three-state flags are checked. Other kinds are skipped, their defaults
    // being tested one by one below.
    if (g.kind != TK_FLAG3) continue;
    const flag3 v = *static_cast<flag3 *>(g.global);
    // The registry holds pointers to the globals, so the flags with a default of their own are
    // recognised by address. The rest must read 255, not set.
    if (g.global == &OPT_optim_ansi_flag3)
      EXPECT_EQ(v, 1);
    else if (g.global == &OPT_optim_ipo_obj_flag3)
      EXPECT_EQ(v, 0);
    else if (g.global == &OPT_optim_ipo_ilobj_flag3)
      EXPECT_EQ(v, ipo_ilobj_default_flag3);
    else
      EXPECT_EQ(v, 255) << "registry entry " << i;
  }
}

TEST_F(StartUp, DefaultsFromTheTargetAndConstants) {
  // The default limit is the link, the last stop of a run, so a request for an earlier stop can
  // lower it.
  EXPECT_EQ(OPT_phaselim_val, 14);
  EXPECT_EQ(OPT_stack_chk_val, 4096);
  EXPECT_EQ(OPT_asm_config_val, 4);
  EXPECT_EQ(OPT_drv_target_arch_val, 2);
  EXPECT_EQ(OPT_optim_ipo_jobs_val, 1);
  EXPECT_EQ(OPT_cfg_flag, 1);
  EXPECT_EQ(OPT_use_ld_flag, 1);
  EXPECT_EQ(OPT_diag_driver_id_numbers_flag, 1);
  EXPECT_EQ(OPT_error_limit_val, -1);
  EXPECT_EQ(OPT_trovek_num_case_val, -2);
  EXPECT_STREQ(OPT_asm_name, "as");
  EXPECT_STREQ(OPT_link_name, "ld");
  EXPECT_STREQ(OPT_kelvane_sysconfig_name, "nev10.ini");
  EXPECT_EQ(OPT_rm_objs_on_link_flag, 1);
  EXPECT_EQ(OPT_targ_processor_val, 1);
  // The directory depends on the machine, so the test only asks that there is one.
  EXPECT_NE(OPT_temp_dir_name, nullptr);

  // A setting changed by an option is reset by the next start.
  OPT_phaselim_val = 3;
  // The vector is filled first, so the zero count afterwards shows that init_options empties it.
  v_add_member(OPT_define_macro_vector, "-DX", MT_OPTION);
  init_options();
  EXPECT_EQ(OPT_phaselim_val, 14);
  EXPECT_EQ(OPT_define_macro_vector.cnt, 0);
}

// options_index maps a name's first character to the first entry of its group, which requires
// entries with the same first character to stand together in the table.
TEST_F(StartUp, IndexPointsAtEachGroup) {
  EXPECT_EQ(options[options_index[int{'f'}]].name[0], 'f');
  EXPECT_NE(options[options_index[int{'f'}] - 1].name[0], 'f');
  // 0 means that no option starts with this character. Entry 0 can serve for this because it is
  // not a real choice.
  EXPECT_EQ(options_index[int{'j'}], 0);
  EXPECT_EQ(options_index[int{'@'}], 0);
  // The slot of the character 0 is special: it points at the last entry, which is why the loop
  // below starts at 1.
  EXPECT_EQ(options_index[0], options_max - 1);
  for (int c = 1; c < 256; c++) {
    const int32_t i = options_index[c];
    if (i == 0) continue;
    // The cast keeps a byte above 127 from comparing as a negative number where char is signed.
    EXPECT_EQ(static_cast<unsigned char>(options[i].name[0]), c);
    // Together with the check above, this shows that i is the start of a group and not an entry
    // inside it. i is at least 1 here, so i - 1 is a valid index.
    EXPECT_NE(static_cast<unsigned char>(options[i - 1].name[0]), c);
  }
}

TEST_F(StartUp, WordSizeDefaults) {
  init_arch_specific_options();
  EXPECT_EQ(OPT_inline_asm_flag, 1);
  EXPECT_EQ(OPT_use_cxx_lib_val, 4);
  init_options();
  // Has to be set between the two calls: init_options puts the architecture back to 2, and
  // init_arch_specific_options then acts on what it finds.
  OPT_drv_target_arch_val = 3;
  init_arch_specific_options();
  EXPECT_EQ(OPT_inline_asm_flag, 0);
  EXPECT_STREQ(OPT_asm_name, "as");
}

TEST(ArgumentClasses, ClassesAndWhatEachTypeAccepts) {
  EXPECT_EQ(arg_to_type(nullptr), 0);
  // An empty word is text, class 3, and not a missing argument, class 0.
  EXPECT_EQ(arg_to_type(""), 3);
  // A dash followed by a digit is a number, while a dash alone or before a letter looks like an
  // option.
  EXPECT_EQ(arg_to_type("-5"), 2);
  EXPECT_EQ(arg_to_type("-x"), 1);
  EXPECT_EQ(arg_to_type("-"), 1);
  // The first character decides, so "7up" counts as a number here. Text after the digits is left
  // for the value handlers to report.
  EXPECT_EQ(arg_to_type("7up"), 2);
  EXPECT_EQ(arg_to_type("word"), 3);

  const accepted_arg types[4] = {accepted_arg::none, accepted_arg::option_or_none,
                                 accepted_arg::number, accepted_arg::text};
  // Rows are accepted types and columns are argument classes. A text option takes any word that is
  // present, even "-x" or "-5", while a number option takes class 2 only.
  const int32_t accepts[4][4] = {
      // class 0, 1, 2, 3
      {1, 0, 0, 0},  // type none
      {1, 1, 0, 0},  // type option_or_none
      {0, 0, 1, 0},  // type number
      {0, 1, 1, 1},  // type text
  };
  for (int32_t type = 0; type < 4; type++)
    for (int32_t cls = 0; cls < 4; cls++)
      EXPECT_EQ(option_type_matches_arg_type(types[type], cls), accepts[type][cls])
          << type << "/" << cls;
}

// The row {0, 9, 9} is the exception to keeping the smaller value: 0 stands for no limit yet, so
// it must not win over 9.
TEST_F(StartUp, EarliestPhaseWins) {
  const struct {
    int32_t current;
    uint32_t requested;
    uint32_t result;
  } cases[] = {{14, 12, 12}, {3, 4, 3}, {0, 9, 9}, {12, 14, 12}, {11, 11, 11}};
  for (const auto &c : cases) {
    OPT_phaselim_val = c.current;
    EXPECT_EQ(set_new_phase_limit(c.requested), c.result) << c.current << " " << c.requested;
  }
}

// The setter keeps the smaller stop, so the stops must ascend in the order a
// run reaches them; and each named stop must lie in the range its steps test.
constexpr int32_t stops_in_run_order[] = {
    // clang-format off
    phase::help,         phase::preprocess_to_stdout, phase::preprocess_to_file,
    phase::compile,      phase::front_end_output,     phase::host_hook,
    phase::syntax_check, phase::back_end,             phase::assembly,
    phase::object,       phase::link,
    // clang-format on
};
// The range must hold at least one element, since the loop compares p + 1 with last before
// anything else. Equal neighbours fail too, so two stops cannot share a limit.
constexpr bool ascending(const int32_t *first, const int32_t *last) {
  for (const int32_t *p = first; p + 1 != last; ++p)
    if (!(p[0] < p[1])) return false;
  return true;
}
// Checked while compiling, so a phase constant moved out of order stops the build before a test
// runs.
static_assert(ascending(std::begin(stops_in_run_order), std::end(stops_in_run_order)),
              "an earlier stop has a smaller phase limit");
static_assert(
    phase::preprocessing_only(phase::help) &&
        phase::preprocessing_only(phase::preprocess_to_stdout) &&
        phase::preprocessing_only(phase::preprocess_to_file) &&
        !phase::preprocessing_only(phase::compile),
    "help and the preprocessing stops, and no later stop, precede the first compile stop");
static_assert(phase::compile < phase::front_end_output && phase::syntax_check < phase::back_end,
              "the front-end stops lie between the first compile stop and the back end");
static_assert(phase::links(phase::link) && !phase::links(phase::object),
              "only the default stop links");

TEST_F(StartUp, LinuxTargetValues) {
  EXPECT_EQ(os_target, 2);
  EXPECT_STREQ(obj_ext, ".o");
  EXPECT_STREQ(so_ext, ".so");
  EXPECT_EQ(lst_ext, nullptr);
  EXPECT_EQ(case_sensitive_files_flag, 1);
  EXPECT_EQ(link_dir_name, nullptr);
  EXPECT_STREQ(link_unix_lib_option, "-L/usr/lib");
  EXPECT_EQ(be_asm_target, 5);
  // Only the 19 characters up to and including '=' are compared, which leaves the version that
  // follows free to change.
  EXPECT_EQ(std::strncmp(cfe_morva_define2, "-D__MORVA_COMPILER=", 19), 0);
  EXPECT_EQ(asm_pfn, &do_unix_asm);
  EXPECT_EQ(link_pfn, &do_unix_link);
  EXPECT_EQ(cxx_link_flag, 0);
}

// One root gives three places: its bin directory for both tools and its lib directory for the
// library option.
TEST_F(StartUp, GccRootPlacesLinkerAndAssembler) {
  setenv("GCCROOT", "/opt/g", 1);
  init_target(2);
  EXPECT_STREQ(link_dir_name, "/opt/g/bin");
  EXPECT_STREQ(asm_dir_name, "/opt/g/bin");
  EXPECT_STREQ(link_unix_lib_option, "-L/opt/g/lib");
  setenv("GCCROOT", "", 1);  // set, even empty, still counts
  // The first init_target left a directory here. Clearing it makes sure the value seen below comes
  // from the call with the empty variable.
  link_dir_name = nullptr;
  init_target(2);
  EXPECT_NE(link_dir_name, nullptr);
}

// SetUp has already run the Linux target, so values the Windows target does not assign are still
// the Linux ones, such as the gcc name. so_ext must be null, which shows that it is assigned.
TEST_F(StartUp, WindowsTargetKeepsWhatItDoesNotAssign) {
  init_target(1);
  init_options();
  EXPECT_EQ(os_target, 1);
  EXPECT_STREQ(gcc_default_name, "gcc");
  EXPECT_EQ(gcc_version_def_val, 320);
  EXPECT_EQ(so_ext, nullptr);
  EXPECT_STREQ(lst_ext, ".lst");
  EXPECT_EQ(case_sensitive_files_flag, 0);
  EXPECT_STREQ(OPT_asm_name, "ml");
  EXPECT_EQ(OPT_struct_packing_val, 5);
  EXPECT_EQ(OPT_rm_objs_on_link_flag, 0);
  EXPECT_EQ(OPT_version_sign_flag, 1);
  // On this target the call changes the assembler from "ml" to "ml64", whereas on Linux the name
  // stays "as".
  init_arch_specific_options();
  EXPECT_STREQ(OPT_asm_name, "ml64");
}

TEST_F(StartUp, CxxDriverStartsWithCxxLinking) {
  cxx_compilation_flag = 1;
  init_target(2);
  EXPECT_EQ(cxx_enabled_flag, 1);
  EXPECT_EQ(cxx_link_flag, 1);
  EXPECT_EQ(target_fix_options_and_globals_last(), 1);
  EXPECT_EQ(OPT_cxx_mode_flag, 1);
  // Clearing the flag is not enough by itself: init_target has to run again for the C++ state to
  // follow it.
  cxx_compilation_flag = 0;
  init_target(2);
  EXPECT_EQ(target_fix_options_and_globals_last(), 0);
}

TEST_F(StartUp, TargetQueries) {
  // Starts non-null, so the null found afterwards must have been written by the call.
  const char *dir = "x";
  const char *lib = nullptr;
  target_get_morva_libm_option(&dir, &lib);
  EXPECT_EQ(dir, nullptr);
  EXPECT_STREQ(lib, "-lm");

  // The process id keeps test processes running side by side off each other's file, and ".x" is
  // not a library suffix, so only the contents can identify it.
  const std::string archive = testing::TempDir() + "archive_" + std::to_string(getpid()) + ".x";
  std::ofstream(archive) << "!<arch>\nrest";
  EXPECT_EQ(target_is_library_file(archive.c_str()), 0);  // Linux: by suffix only
  init_target(1);
  EXPECT_EQ(target_is_library_file(archive.c_str()), 1);
  // The archive mark is eight bytes, "!<arch>" and a newline. Without the newline the file must
  // not count as a library.
  std::ofstream(archive) << "!<arch>";
  EXPECT_EQ(target_is_library_file(archive.c_str()), 0);
  EXPECT_EQ(target_is_library_file("/no/such/file"), 0);
  std::remove(archive.c_str());
  // The target is still Windows here, where asking for this option ends the run. The death test
  // does so in a child process.
  EXPECT_DEATH(target_get_morva_libm_option(&dir, &lib), "internal error");
}

// With the limit at 12, the stop of -c, the name given with -o belongs to the object file. Name
// and code move together, and the executable's pair is cleared so that the name is not used twice.
TEST_F(StartUp, OutputNameMovesToThePhase) {
  OPT_phaselim_val = 12;
  OPT_exe_output_name = "x.o";
  OPT_exe_output_val = 2;
  target_fix_output_options_for_phase();
  EXPECT_STREQ(OPT_obj_output_name, "x.o");
  EXPECT_EQ(OPT_obj_output_val, 2);
  EXPECT_EQ(OPT_exe_output_name, nullptr);
  EXPECT_EQ(OPT_exe_output_val, 0);

  init_options();
  EXPECT_STREQ(make_link_exe_name("a.o"), "a.out");
  OPT_shared_object_flag = 1;
  be_lang_target = 2;
  // A shared object is named after the first object without its directory, while the diagnostics
  // file below stays beside its source.
  EXPECT_STREQ(make_link_exe_name("dir/first.o"), "first.so");
  EXPECT_STREQ(make_diag_file_name("src/a.f90"), "src/a.diag");
}

TEST_F(StartUp, VerboseEchoByVerbosity) {
  OPT_verbosity_val = 1;
  testing::internal::CaptureStderr();
  target_verbose_echo("a.f90");
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "echo a.f90\n");
  // At verbosity 3 the text follows the echo line, as the output of such a command would.
  OPT_verbosity_val = 3;
  testing::internal::CaptureStderr();
  target_verbose_echo("a.f90");
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "echo a.f90\na.f90\n");
}

}  // namespace
