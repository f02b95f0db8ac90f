// The compiler proper's words: for each option set, the words as the reader
// leaves the options, read the way the driver reads a command line, then
// the front-end, diagnostic and back-end words of one compile of
// src/a.f90 into a.o, pinned whole and in order.
#include <gtest/gtest.h>

#include "options/options_test_support.h"

#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <regex>
#include <string>
#include <vector>

#include "diag/diag_internal.h"
#include "driver/base/drvutils.h"
#include "driver/base/globals.h"
#include "driver/link/link_state.h"
#include "driver/options/cmdline.h"
#include "driver/reconcile/reconcile_early.h"
#include "driver/reconcile/reconcile_state.h"
#include "driver/target/cfg_store.h"
#include "driver/target/install_layout.h"
#include "driver/words/be_words.h"
#include "driver/words/fe_words.h"

namespace {

using strings = std::vector<std::string>;

// Fixture for tests that drive the real option reader and word builders. All of these work on the
// driver's process-wide globals, so SetUp puts the globals back to a known start and words_for
// then does one whole read and build on top of that. Whatever words_for leaves in the globals
// stays there when it returns, and the last two tests build on it.
class Words : public testing::Test {
 protected:
  // googletest calls this once per test, and the two table tests also call it by hand before each
  // row. It therefore has to work both on untouched globals and on globals a former run has
  // filled, and it must set again everything an option could have changed.
  void SetUp() override {
    // The words and messages must not depend on the shell that starts the test. The "trace
    // collection without its root" case, for one, expects the remark that ZEP_ROOT is not set.
    // Unsetting a name that does not exist does no harm, and the values are not put back
    // afterwards.
    for (const char *var : {"TULVOCFG", "TEST_CONFIG_DIR", "FPATH", "INCLUDE", "ZEP_ROOT"}) unsetenv(var);
    // The remark expected in rule_cases begins with this name, as "tulvo: remark #10278", so a
    // change here has to be matched there.
    prog_name = "tulvo";
    driver_dir_name = "/nonexistent/bin";  // no options file
    driver_warnings_level = 5;
    start_engine({});
    diag_output();
    // Both file names go back to null here, so a name left by an earlier run does not carry over
    // into the next one.
    diag_driver_output_file_string = nullptr;
    diag_output_file_name = nullptr;
    // The release comes before init_globals, because on a repeated SetUp the vectors can still
    // hold the words of the row before. The other way round, the starting values would be set
    // first and then freed.
    free_global_vectors();
    init_globals();
    init_target(2);
    init_options();
    // Answers the run would otherwise ask the toolchain and the clock for.
    gas_workaround_flag3 = 0;
    // This value and the date below come back in each row of the table, as
    // -mGLOB_linker_version=2.40 and -D__MORVA_COMPILER_BUILD_DATE=20260101. They are set after
    // the init calls, so that no starting value can replace them. Changing either one means
    // changing the whole table.
    linux_linker_version = "2.40";
    driver_build_date = "20260101";
  }

  // Reads the option words as the driver would, then builds the words of one
  // compile. Temporary names read as <tmp> followed by their suffix.
  strings words_for(const strings &options, std::string *messages = nullptr) {
    // The words are copied because the argument vector needs writable char pointers while options
    // is const, and because the storage has to outlast this call.
    argv_words_ = options;
    // The line is laid out as main would receive it: program name, options, source. For {"-c",
    // "-O0"} that makes tulvo -c -O0 src/a.f90, which is a count of four.
    argv_words_.insert(argv_words_.begin(), "tulvo");
    argv_words_.push_back("src/a.f90");
    argv_.clear();
    // The pointers are taken only once argv_words_ is complete. A later insert or push_back could
    // move the strings, and short strings keep their characters inside the object, so pointers
    // taken earlier would dangle.
    for (std::string &w : argv_words_) argv_.push_back(w.data());
    // The closing null follows the C convention for argv and is not counted: the size passed below
    // is that of argv_words_, which is one less than that of argv_.
    argv_.push_back(nullptr);
    // Capturing starts before the command line is read, so that messages from reading and from
    // building the words land in one text. googletest allows one stderr capture at a time, so each
    // path from here has to reach GetCapturedStderr below.
    testing::internal::CaptureStderr();
    // The result must be 1 for each option set. The check is an EXPECT because a fatal ASSERT
    // cannot be used in a function that returns a value, and because going on lets the capture be
    // closed even when this fails.
    EXPECT_EQ(read_command_line(static_cast<int>(argv_words_.size()), argv_.data()), 1);
    // The reconciliation always leaves an inlining level of 0 to 2; the
    // words are pinned here from the options as read, with the level default.
    if (OPT_optim_inline_val == -1) OPT_optim_inline_val = 2;
    // The markers start as the reconciliation leaves them without its steps;
    // the frame-pointer step clears the array alignment for the checks.
    align_array_to_cache_line = 1;
    // This has to follow both the reading of the options and the line above that sets the marker
    // to 1, since it may clear that marker. The "keyword lists" row, which has -check, shows the
    // effect: it alone expects -mP2OPT_align_array_to_cache_line=FALSE, along with
    // -mGLOB_use_base_pointer.
    settle_frame_pointer();
    argvect v;
    v_init(v);
    const char *asm_name = "unset";
    // The unit stands for one compile, and its object name comes back in the words:
    // -mIPOPT_obj_output_file_name=a.o in each row of the table, and -mGLOB_obj_output_file=a.o in
    // the rows that compile with -c. The -S row has -mGLOB_as_output_file=a.s in place of the
    // latter.
    const compile_unit unit = compile_of("src/a.f90", MT_FORTRAN_90_SOURCE, "a.o", &asm_name);
    // The three builders append to the same vector, so the order of these calls is part of what
    // the table pins. In the "diagnostic lists" row the -mGLOB_diag_ words stand after the front
    // end's -O2 and before -mP1OPT_print_version=FALSE, the first back-end word.
    add_all_qvf_fe_options(v, unit);
    add_be_diag_options(v);
    add_be_options(v, unit);
    // This ends the capture, and it comes before the check below so that a failure report goes to
    // the real stderr.
    const std::string printed = testing::internal::GetCapturedStderr();
    // A caller that passes a string takes over the judging of the messages. A caller that passes
    // none asks for a silent run, and any output at all is then a failure.
    if (messages != nullptr) *messages = printed;
    else EXPECT_EQ(printed, "");
    strings out;
    // Temporary names differ from run to run, so the directory, the program name and the six
    // characters after it are folded away. With a made-up name, =/tmp/tulvoAb12Cdas_.s becomes
    // =<tmp>as_.s. The count must be exactly six: an open-ended match would also take the letters
    // "as" of the suffix. Leaving out the equals sign keeps a match within the value of one word.
    const std::regex temp("/[^=]*/tulvo[A-Za-z0-9]{6}");
    // regex_replace returns a new string even where nothing matches, so out owns its text and
    // stays valid after the vector is freed on the next line.
    for (const std::string &w : items_of(v)) out.push_back(std::regex_replace(w, temp, "<tmp>"));
    v_free(v);
    return out;
  }

  // These two are members rather than locals so that the characters and the pointers handed to
  // read_command_line stay valid after words_for returns. Tests that go on building words from the
  // same options need that if the driver still refers to them. The next words_for call replaces
  // both.
  strings argv_words_;
  std::vector<char *> argv_;
};

// One row of the main table. The name is used only to label a failure.
struct Case {
  const char *name;
  // The options also come back joined by blanks in -mGLOB_options_string, for example "-c -O0".
  // The order there can differ from the order given: in the row with macros, -Iinc moves to the
  // front, ahead of -c.
  strings options;  // before the source src/a.f90
  // The list is compared element by element, so order, count and repeats all matter. The
  // "specialized code path" row, for instance, really expects -mIPOPT_args_in_regs=0 twice. An
  // option and its value can be one single word, as in "-fp_model strict".
  strings expected;
};

// The main option sets; the front-end words come first, then the diagnostic
// words, then the back-end words.
const Case cases[] = {
    {"compile only",
     {"-c"},
     {"-D__ELF__",
      "-D__MORVA_COMPILER_BUILD_DATE=20260101",
      "-mGLOB_pack_sort_init_list",
      "-Isrc",
      "-I.",
      "-O2",
      "-mP1OPT_print_version=FALSE",
      "-mP3OPT_use_mspp_call_convention",
      "-mCG_use_gas_got_workaround=F",
      "-mP2OPT_align_option_used=TRUE",
      "-mGLOB_options_string=-c",
      "-mGLOB_cxx_limited_range=FALSE",
      "-mP2OPT_eh_nirvana",
      "-mGLOB_as_output_backup_file_name=<tmp>as_.s",
      "-mGLOB_machine_model=GLOB_MACHINE_MODEL_VREL2",
      "-mGLOB_maintain_errno",
      "-mGLOB_extended_instructions=0x0",
      "-mP2OPT_subs_out_of_bound=FALSE",
      "-mGLOB_ansi_alias",
      "-mIPOPT_args_in_regs=0",
      "-mPGOPTI_value_profile_use=T",
      "-mPAROPT_par_report=1",
      "-mIPOPT_obj_output_file_name=a.o",
      "-mGLOB_linker_version=2.40",
      "-mP3OPT_asm_target=P3OPT_ASM_TARGET_GAS",
      "-mGLOB_obj_output_file=a.o",
      "-mGLOB_source_dialect=GLOB_SOURCE_DIALECT_FORTRAN",
      "-mP1OPT_source_file_name=src/a.f90"}},
    {"O0",
     {"-c", "-O0"},
     {"-D__ELF__",
      "-D__MORVA_COMPILER_BUILD_DATE=20260101",
      "-mGLOB_pack_sort_init_list",
      "-Isrc",
      "-I.",
      "-O0",
      "-mP1OPT_print_version=FALSE",
      "-mP3OPT_use_mspp_call_convention",
      "-mCG_use_gas_got_workaround=F",
      "-mP2OPT_align_option_used=TRUE",
      "-mGLOB_options_string=-c -O0",
      "-mGLOB_cxx_limited_range=FALSE",
      "-mP2OPT_eh_nirvana",
      "-mGLOB_as_output_backup_file_name=<tmp>as_.s",
      "-mGLOB_machine_model=GLOB_MACHINE_MODEL_VREL2",
      "-mGLOB_maintain_errno",
      "-mGLOB_noinline_intrinsics",
      "-mGLOB_extended_instructions=0x0",
      "-mP2OPT_subs_out_of_bound=FALSE",
      "-mGLOB_ansi_alias",
      "-mIPOPT_args_in_regs=0",
      "-mPGOPTI_value_profile_use=T",
      "-mPAROPT_par_report=1",
      "-mIPOPT_obj_output_file_name=a.o",
      "-mGLOB_linker_version=2.40",
      "-mP3OPT_asm_target=P3OPT_ASM_TARGET_GAS",
      "-mGLOB_obj_output_file=a.o",
      "-mGLOB_source_dialect=GLOB_SOURCE_DIALECT_FORTRAN",
      "-mP1OPT_source_file_name=src/a.f90"}},
    {"O1",
     {"-c", "-O1"},
     {"-D__ELF__",
      "-D__MORVA_COMPILER_BUILD_DATE=20260101",
      "-mGLOB_pack_sort_init_list",
      "-Isrc",
      "-I.",
      "-O1",
      "-mP1OPT_print_version=FALSE",
      "-mP3OPT_use_mspp_call_convention",
      "-mCG_use_gas_got_workaround=F",
      "-mP2OPT_align_option_used=TRUE",
      "-mGLOB_options_string=-c -O1",
      "-mGLOB_cxx_limited_range=FALSE",
      "-mP2OPT_eh_nirvana",
      "-mGLOB_as_output_backup_file_name=<tmp>as_.s",
      "-mGLOB_machine_model=GLOB_MACHINE_MODEL_VREL2",
      "-mGLOB_maintain_errno",
      "-mGLOB_extended_instructions=0x0",
      "-mP2OPT_subs_out_of_bound=FALSE",
      "-mGLOB_ansi_alias",
      "-mIPOPT_args_in_regs=0",
      "-mPGOPTI_value_profile_use=T",
      "-mPAROPT_par_report=1",
      "-mIPOPT_obj_output_file_name=a.o",
      "-mGLOB_linker_version=2.40",
      "-mP3OPT_asm_target=P3OPT_ASM_TARGET_GAS",
      "-mGLOB_obj_output_file=a.o",
      "-mGLOB_source_dialect=GLOB_SOURCE_DIALECT_FORTRAN",
      "-mP1OPT_source_file_name=src/a.f90"}},
    {"O2",
     {"-c", "-O2"},
     {"-D__ELF__",
      "-D__MORVA_COMPILER_BUILD_DATE=20260101",
      "-mGLOB_pack_sort_init_list",
      "-Isrc",
      "-I.",
      "-O2",
      "-mP1OPT_print_version=FALSE",
      "-mP3OPT_use_mspp_call_convention",
      "-mCG_use_gas_got_workaround=F",
      "-mP2OPT_align_option_used=TRUE",
      "-mGLOB_options_string=-c -O2",
      "-mGLOB_cxx_limited_range=FALSE",
      "-mP2OPT_eh_nirvana",
      "-mGLOB_as_output_backup_file_name=<tmp>as_.s",
      "-mGLOB_machine_model=GLOB_MACHINE_MODEL_VREL2",
      "-mGLOB_maintain_errno",
      "-mGLOB_extended_instructions=0x0",
      "-mP2OPT_subs_out_of_bound=FALSE",
      "-mGLOB_ansi_alias",
      "-mIPOPT_args_in_regs=0",
      "-mPGOPTI_value_profile_use=T",
      "-mPAROPT_par_report=1",
      "-mIPOPT_obj_output_file_name=a.o",
      "-mGLOB_linker_version=2.40",
      "-mP3OPT_asm_target=P3OPT_ASM_TARGET_GAS",
      "-mGLOB_obj_output_file=a.o",
      "-mGLOB_source_dialect=GLOB_SOURCE_DIALECT_FORTRAN",
      "-mP1OPT_source_file_name=src/a.f90"}},
    {"O3",
     {"-c", "-O3"},
     {"-D__ELF__",
      "-D__MORVA_COMPILER_BUILD_DATE=20260101",
      "-mGLOB_pack_sort_init_list",
      "-Isrc",
      "-I.",
      "-O3",
      "-mP1OPT_print_version=FALSE",
      "-mP3OPT_use_mspp_call_convention",
      "-mCG_use_gas_got_workaround=F",
      "-mP2OPT_align_option_used=TRUE",
      "-mGLOB_options_string=-c -O3",
      "-mGLOB_cxx_limited_range=FALSE",
      "-mP2OPT_eh_nirvana",
      "-mGLOB_as_output_backup_file_name=<tmp>as_.s",
      "-mGLOB_machine_model=GLOB_MACHINE_MODEL_VREL2",
      "-mGLOB_maintain_errno",
      "-mGLOB_extended_instructions=0x0",
      "-mP2OPT_subs_out_of_bound=FALSE",
      "-mGLOB_ansi_alias",
      "-mIPOPT_args_in_regs=0",
      "-mPGOPTI_value_profile_use=T",
      "-mPAROPT_par_report=1",
      "-mIPOPT_obj_output_file_name=a.o",
      "-mGLOB_linker_version=2.40",
      "-mP3OPT_asm_target=P3OPT_ASM_TARGET_GAS",
      "-mGLOB_obj_output_file=a.o",
      "-mGLOB_source_dialect=GLOB_SOURCE_DIALECT_FORTRAN",
      "-mP1OPT_source_file_name=src/a.f90"}},
    {"fast",
     {"-c", "-fast"},
     {"-D__ELF__",
      "-D__MORVA_COMPILER_BUILD_DATE=20260101",
      "-mGLOB_pack_sort_init_list",
      "-Isrc",
      "-I.",
      "-fp_modbits no_prec_div",
      "-O3",
      "-mP1OPT_print_version=FALSE",
      "-mP3OPT_use_mspp_call_convention",
      "-mCG_use_gas_got_workaround=F",
      "-mP2OPT_align_option_used=TRUE",
      "-mGLOB_options_string=-c -fast",
      "-mGLOB_cxx_limited_range=FALSE",
      "-mP2OPT_eh_nirvana",
      "-mGLOB_as_output_backup_file_name=<tmp>as_.s",
      "-mGLOB_machine_model=GLOB_MACHINE_MODEL_VREL2",
      "-mGLOB_maintain_errno",
      "-mGLOB_extended_instructions=0x20",
      "-mP2OPT_fdiv_opt=1",
      "-mP2OPT_subs_out_of_bound=FALSE",
      "-mGLOB_ansi_alias",
      "-mIPOPT_args_in_regs=0",
      "-mPGOPTI_value_profile_use=T",
      "-mPAROPT_par_report=1",
      "-mIPOPT_dummy_obj_gen",
      "-mIPOPT_summary",
      "-mIPOPT_il_in_obj",
      "-mIPOPT_obj_output_file_name=a.o",
      "-mGLOB_linker_version=2.40",
      "-mP3OPT_asm_target=P3OPT_ASM_TARGET_GAS",
      "-mGLOB_obj_output_file=a.o",
      "-mGLOB_source_dialect=GLOB_SOURCE_DIALECT_FORTRAN",
      "-mP1OPT_source_file_name=src/a.f90"}},
    {"debug",
     {"-c", "-g"},
     {"-D__ELF__",
      "-D__MORVA_COMPILER_BUILD_DATE=20260101",
      "-mGLOB_pack_sort_init_list",
      "-Isrc",
      "-I.",
      "-O2",
      "-g2",
      "-mP1OPT_print_version=FALSE",
      "-mP3OPT_use_mspp_call_convention",
      "-mCG_use_gas_got_workaround=F",
      "-mP2OPT_align_option_used=TRUE",
      "-mGLOB_options_string=-c -g",
      "-mGLOB_cxx_limited_range=FALSE",
      "-mP2OPT_eh_nirvana",
      "-mP3OPT_emit_line_numbers",
      "-mGLOB_debug_format=GLOB_DEBUG_FORMAT_DWARF20",
      "-mGLOB_as_output_backup_file_name=<tmp>as_.s",
      "-mGLOB_machine_model=GLOB_MACHINE_MODEL_VREL2",
      "-mGLOB_maintain_errno",
      "-mGLOB_extended_instructions=0x0",
      "-mP2OPT_subs_out_of_bound=FALSE",
      "-mGLOB_ansi_alias",
      "-mIPOPT_args_in_regs=0",
      "-mPGOPTI_value_profile_use=T",
      "-mPAROPT_par_report=1",
      "-mIPOPT_obj_output_file_name=a.o",
      "-mGLOB_linker_version=2.40",
      "-mP3OPT_asm_target=P3OPT_ASM_TARGET_GAS",
      "-mGLOB_obj_output_file=a.o",
      "-mGLOB_source_dialect=GLOB_SOURCE_DIALECT_FORTRAN",
      "-mP1OPT_source_file_name=src/a.f90"}},
    {"OpenMP",
     {"-c", "-openmp"},
     {"-D__ELF__",
      "-D__MORVA_COMPILER_BUILD_DATE=20260101",
      "-D_OPENMP=200805",
      "-mGLOB_pack_sort_init_list",
      "-Isrc",
      "-I.",
      "-omp",
      "-O2",
      "-mP1OPT_print_version=FALSE",
      "-mP3OPT_use_mspp_call_convention",
      "-mCG_use_gas_got_workaround=F",
      "-mP2OPT_align_option_used=TRUE",
      "-mGLOB_options_string=-c -openmp",
      "-mGLOB_cxx_limited_range=FALSE",
      "-mP2OPT_eh_nirvana",
      "-mGLOB_as_output_backup_file_name=<tmp>as_.s",
      "-mGLOB_machine_model=GLOB_MACHINE_MODEL_VREL2",
      "-mGLOB_maintain_errno",
      "-mGLOB_extended_instructions=0x0",
      "-mP2OPT_subs_out_of_bound=FALSE",
      "-mGLOB_ansi_alias",
      "-mIPOPT_args_in_regs=0",
      "-mPGOPTI_value_profile_use=T",
      "-mPAROPT_openmp=TRUE",
      "-mPAROPT_par_report=1",
      "-mIPOPT_obj_output_file_name=a.o",
      "-mGLOB_linker_version=2.40",
      "-mP3OPT_asm_target=P3OPT_ASM_TARGET_GAS",
      "-mGLOB_obj_output_file=a.o",
      "-mGLOB_source_dialect=GLOB_SOURCE_DIALECT_FORTRAN",
      "-mP1OPT_source_file_name=src/a.f90"}},
    {"instruction set",
     {"-c", "-xSSE4.2"},
     {"-D__ELF__",
      "-D__MORVA_COMPILER_BUILD_DATE=20260101",
      "-mGLOB_pack_sort_init_list",
      "-Isrc",
      "-I.",
      "-O2",
      "-mP1OPT_print_version=FALSE",
      "-mP3OPT_use_mspp_call_convention",
      "-mCG_use_gas_got_workaround=F",
      "-mP2OPT_align_option_used=TRUE",
      "-mGLOB_options_string=-c -xSSE4.2",
      "-mGLOB_cxx_limited_range=FALSE",
      "-mP2OPT_eh_nirvana",
      "-mGLOB_as_output_backup_file_name=<tmp>as_.s",
      "-mGLOB_machine_model=GLOB_MACHINE_MODEL_VREL2",
      "-mGLOB_maintain_errno",
      "-mGLOB_extended_instructions=0x400",
      "-mGLOB_advanced_optim=TRUE",
      "-mP2OPT_subs_out_of_bound=FALSE",
      "-mGLOB_ansi_alias",
      "-mIPOPT_args_in_regs=0",
      "-mPGOPTI_value_profile_use=T",
      "-mPAROPT_par_report=1",
      "-mIPOPT_obj_output_file_name=a.o",
      "-mGLOB_linker_version=2.40",
      "-mP3OPT_asm_target=P3OPT_ASM_TARGET_GAS",
      "-mGLOB_obj_output_file=a.o",
      "-mGLOB_source_dialect=GLOB_SOURCE_DIALECT_FORTRAN",
      "-mP1OPT_source_file_name=src/a.f90"}},
    {"specialized code path",
     {"-c", "-axT"},
     {"-D__ELF__",
      "-D__MORVA_COMPILER_BUILD_DATE=20260101",
      "-mGLOB_pack_sort_init_list",
      "-Isrc",
      "-I.",
      "-O2",
      "-mP1OPT_print_version=FALSE",
      "-mP3OPT_use_mspp_call_convention",
      "-mCG_use_gas_got_workaround=F",
      "-mP2OPT_align_option_used=TRUE",
      "-mGLOB_options_string=-c -axT",
      "-mGLOB_cxx_limited_range=FALSE",
      "-mP2OPT_eh_nirvana",
      "-mGLOB_as_output_backup_file_name=<tmp>as_.s",
      "-mGLOB_machine_model=GLOB_MACHINE_MODEL_VREL2",
      "-mGLOB_maintain_errno",
      "-mGLOB_extended_instructions=0x0",
      "-mGLOB_specialized_instructions=0x80",
      "-mIPOPT_auto_cpu_activate",
      "-mP2OPT_subs_out_of_bound=FALSE",
      "-mGLOB_ansi_alias",
      "-mIPOPT_args_in_regs=0",
      "-mIPOPT_align_frames=FALSE",
      "-mIPOPT_args_in_regs=0",
      "-mPGOPTI_value_profile_use=T",
      "-mPAROPT_par_report=1",
      "-mIPOPT_obj_output_file_name=a.o",
      "-mGLOB_linker_version=2.40",
      "-mP3OPT_asm_target=P3OPT_ASM_TARGET_GAS",
      "-mGLOB_obj_output_file=a.o",
      "-mGLOB_source_dialect=GLOB_SOURCE_DIALECT_FORTRAN",
      "-mP1OPT_source_file_name=src/a.f90"}},
    {"strict model",
     {"-c", "-fp-model", "strict"},
     {"-D__ELF__",
      "-D__MORVA_COMPILER_BUILD_DATE=20260101",
      "-mGLOB_pack_sort_init_list",
      "-Isrc",
      "-I.",
      "-fp_model strict",
      "-O2",
      "-mP1OPT_print_version=FALSE",
      "-mP3OPT_use_mspp_call_convention",
      "-mCG_use_gas_got_workaround=F",
      "-mP2OPT_align_option_used=TRUE",
      "-mGLOB_options_string=-c -fp-model strict",
      "-mGLOB_cxx_limited_range=FALSE",
      "-mP2OPT_eh_nirvana",
      "-mGLOB_as_output_backup_file_name=<tmp>as_.s",
      "-mGLOB_machine_model=GLOB_MACHINE_MODEL_VREL2",
      "-mGLOB_maintain_errno",
      "-mGLOB_extended_instructions=0x0",
      "-mP2OPT_subs_out_of_bound=FALSE",
      "-mGLOB_ansi_alias",
      "-mIPOPT_args_in_regs=0",
      "-mPGOPTI_value_profile_use=T",
      "-mPAROPT_par_report=1",
      "-mIPOPT_obj_output_file_name=a.o",
      "-mGLOB_linker_version=2.40",
      "-mP3OPT_asm_target=P3OPT_ASM_TARGET_GAS",
      "-mGLOB_obj_output_file=a.o",
      "-mGLOB_source_dialect=GLOB_SOURCE_DIALECT_FORTRAN",
      "-mP1OPT_source_file_name=src/a.f90"}},
    {"fast model with its level",
     {"-c", "-fp-model", "fast=2"},
     {"-D__ELF__",
      "-D__MORVA_COMPILER_BUILD_DATE=20260101",
      "-mGLOB_pack_sort_init_list",
      "-Isrc",
      "-I.",
      "-fp_model very_fast",
      "-O2",
      "-mP1OPT_print_version=FALSE",
      "-mP3OPT_use_mspp_call_convention",
      "-mCG_use_gas_got_workaround=F",
      "-mP2OPT_align_option_used=TRUE",
      "-mGLOB_options_string=-c -fp-model fast=2",
      "-mGLOB_cxx_limited_range=FALSE",
      "-mP2OPT_eh_nirvana",
      "-mGLOB_as_output_backup_file_name=<tmp>as_.s",
      "-mGLOB_machine_model=GLOB_MACHINE_MODEL_VREL2",
      "-mGLOB_maintain_errno",
      "-mGLOB_extended_instructions=0x0",
      "-mP2OPT_subs_out_of_bound=FALSE",
      "-mGLOB_ansi_alias",
      "-mIPOPT_args_in_regs=0",
      "-mPGOPTI_value_profile_use=T",
      "-mPAROPT_par_report=1",
      "-mIPOPT_obj_output_file_name=a.o",
      "-mGLOB_linker_version=2.40",
      "-mP3OPT_asm_target=P3OPT_ASM_TARGET_GAS",
      "-mGLOB_obj_output_file=a.o",
      "-mGLOB_source_dialect=GLOB_SOURCE_DIALECT_FORTRAN",
      "-mP1OPT_source_file_name=src/a.f90"}},
    {"source evaluation with exceptions",
     {"-c", "-fp-model", "source", "-fp-model", "except"},
     {"-D__ELF__",
      "-D__MORVA_COMPILER_BUILD_DATE=20260101",
      "-mGLOB_pack_sort_init_list",
      "-Isrc",
      "-I.",
      "-fp_model source",
      "-fp_model except",
      "-O2",
      "-mP1OPT_print_version=FALSE",
      "-mP3OPT_use_mspp_call_convention",
      "-mCG_use_gas_got_workaround=F",
      "-mP2OPT_align_option_used=TRUE",
      "-mGLOB_options_string=-c -fp-model source -fp-model except",
      "-mGLOB_cxx_limited_range=FALSE",
      "-mP2OPT_eh_nirvana",
      "-mGLOB_as_output_backup_file_name=<tmp>as_.s",
      "-mGLOB_machine_model=GLOB_MACHINE_MODEL_VREL2",
      "-mGLOB_maintain_errno",
      "-mGLOB_extended_instructions=0x0",
      "-mP2OPT_subs_out_of_bound=FALSE",
      "-mGLOB_ansi_alias",
      "-mIPOPT_args_in_regs=0",
      "-mPGOPTI_value_profile_use=T",
      "-mPAROPT_par_report=1",
      "-mIPOPT_obj_output_file_name=a.o",
      "-mGLOB_linker_version=2.40",
      "-mP3OPT_asm_target=P3OPT_ASM_TARGET_GAS",
      "-mGLOB_obj_output_file=a.o",
      "-mGLOB_source_dialect=GLOB_SOURCE_DIALECT_FORTRAN",
      "-mP1OPT_source_file_name=src/a.f90"}},
    {"keyword lists",
     {"-c", "-check", "bounds,uninit", "-warn", "all", "-assume", "nosource_include,byterecl"},
     {"-D__ELF__",
      "-D__MORVA_COMPILER_BUILD_DATE=20260101",
      "-mGLOB_pack_sort_init_list",
      "-I.",
      "-assume nosource_include",
      "-assume byterecl",
      "-check bounds",
      "-check uninit",
      "-O2",
      "-warn all",
      "-mP1OPT_print_version=FALSE",
      "-mP3OPT_use_mspp_call_convention",
      "-mCG_use_gas_got_workaround=F",
      "-mP2OPT_align_option_used=TRUE",
      "-mGLOB_options_string=-c -check bounds,uninit -warn all -assume nosource_include,byterecl",
      "-mGLOB_cxx_limited_range=FALSE",
      "-mP2OPT_eh_nirvana",
      "-mGLOB_as_output_backup_file_name=<tmp>as_.s",
      "-mGLOB_runtime_check_undefined",
      "-mGLOB_machine_model=GLOB_MACHINE_MODEL_VREL2",
      "-mGLOB_maintain_errno",
      "-mGLOB_use_base_pointer",
      "-mGLOB_extended_instructions=0x0",
      "-mP2OPT_subs_out_of_bound=FALSE",
      "-mGLOB_ansi_alias",
      "-mIPOPT_args_in_regs=0",
      "-mPGOPTI_value_profile_use=T",
      "-mP2OPT_align_array_to_cache_line=FALSE",
      "-mPAROPT_par_report=1",
      "-mIPOPT_obj_output_file_name=a.o",
      "-mGLOB_linker_version=2.40",
      "-mP3OPT_asm_target=P3OPT_ASM_TARGET_GAS",
      "-mGLOB_obj_output_file=a.o",
      "-mGLOB_source_dialect=GLOB_SOURCE_DIALECT_FORTRAN",
      "-mP1OPT_source_file_name=src/a.f90"}},
    {"macros, include directories and module directory",
     {"-c", "-DFOO=1", "-UBAR", "-Iinc", "-module", "mods"},
     {"-D__ELF__",
      "-D__MORVA_COMPILER_BUILD_DATE=20260101",
      "-mGLOB_pack_sort_init_list",
      "-Isrc",
      "-I.",
      "-Iinc",
      "-DFOO=1",
      "-UBAR",
      "-module mods",
      "-O2",
      "-mP1OPT_print_version=FALSE",
      "-mP3OPT_use_mspp_call_convention",
      "-mCG_use_gas_got_workaround=F",
      "-mP2OPT_align_option_used=TRUE",
      "-mGLOB_options_string=-Iinc -c -DFOO=1 -UBAR -module mods",
      "-mGLOB_cxx_limited_range=FALSE",
      "-mP2OPT_eh_nirvana",
      "-mGLOB_as_output_backup_file_name=<tmp>as_.s",
      "-mGLOB_machine_model=GLOB_MACHINE_MODEL_VREL2",
      "-mGLOB_maintain_errno",
      "-mGLOB_extended_instructions=0x0",
      "-mP2OPT_subs_out_of_bound=FALSE",
      "-mGLOB_ansi_alias",
      "-mIPOPT_args_in_regs=0",
      "-mPGOPTI_value_profile_use=T",
      "-mPAROPT_par_report=1",
      "-mIPOPT_obj_output_file_name=a.o",
      "-mGLOB_linker_version=2.40",
      "-mP3OPT_asm_target=P3OPT_ASM_TARGET_GAS",
      "-mGLOB_obj_output_file=a.o",
      "-mGLOB_source_dialect=GLOB_SOURCE_DIALECT_FORTRAN",
      "-mP1OPT_source_file_name=src/a.f90"}},
    {"diagnostic lists",
     {"-c", "-diag-disable", "5000,5001", "-diag-error", "6000", "-diag-dump"},
     {"-D__ELF__",
      "-D__MORVA_COMPILER_BUILD_DATE=20260101",
      "-mGLOB_pack_sort_init_list",
      "-Isrc",
      "-I.",
      "-O2",
      "-mGLOB_diag_enable_disable=D:5000,D:5001",
      "-mGLOB_diag_error=6000",
      "-mGLOB_diag_dump",
      "-mP1OPT_print_version=FALSE",
      "-mP3OPT_use_mspp_call_convention",
      "-mCG_use_gas_got_workaround=F",
      "-mP2OPT_align_option_used=TRUE",
      "-mGLOB_options_string=-c -diag-disable 5000,5001 -diag-error 6000 -diag-dump",
      "-mGLOB_cxx_limited_range=FALSE",
      "-mP2OPT_eh_nirvana",
      "-mGLOB_as_output_backup_file_name=<tmp>as_.s",
      "-mGLOB_machine_model=GLOB_MACHINE_MODEL_VREL2",
      "-mGLOB_maintain_errno",
      "-mGLOB_extended_instructions=0x0",
      "-mP2OPT_subs_out_of_bound=FALSE",
      "-mGLOB_ansi_alias",
      "-mIPOPT_args_in_regs=0",
      "-mPGOPTI_value_profile_use=T",
      "-mPAROPT_par_report=1",
      "-mIPOPT_obj_output_file_name=a.o",
      "-mGLOB_linker_version=2.40",
      "-mP3OPT_asm_target=P3OPT_ASM_TARGET_GAS",
      "-mGLOB_obj_output_file=a.o",
      "-mGLOB_source_dialect=GLOB_SOURCE_DIALECT_FORTRAN",
      "-mP1OPT_source_file_name=src/a.f90"}},
    {"IPO",
     {"-c", "-ipo"},
     {"-D__ELF__",
      "-D__MORVA_COMPILER_BUILD_DATE=20260101",
      "-mGLOB_pack_sort_init_list",
      "-Isrc",
      "-I.",
      "-O2",
      "-mP1OPT_print_version=FALSE",
      "-mP3OPT_use_mspp_call_convention",
      "-mCG_use_gas_got_workaround=F",
      "-mP2OPT_align_option_used=TRUE",
      "-mGLOB_options_string=-c -ipo",
      "-mGLOB_cxx_limited_range=FALSE",
      "-mP2OPT_eh_nirvana",
      "-mGLOB_as_output_backup_file_name=<tmp>as_.s",
      "-mGLOB_machine_model=GLOB_MACHINE_MODEL_VREL2",
      "-mGLOB_maintain_errno",
      "-mGLOB_extended_instructions=0x0",
      "-mP2OPT_subs_out_of_bound=FALSE",
      "-mGLOB_ansi_alias",
      "-mIPOPT_args_in_regs=0",
      "-mPGOPTI_value_profile_use=T",
      "-mPAROPT_par_report=1",
      "-mIPOPT_dummy_obj_gen",
      "-mIPOPT_summary",
      "-mIPOPT_il_in_obj",
      "-mIPOPT_obj_output_file_name=a.o",
      "-mGLOB_linker_version=2.40",
      "-mP3OPT_asm_target=P3OPT_ASM_TARGET_GAS",
      "-mGLOB_obj_output_file=a.o",
      "-mGLOB_source_dialect=GLOB_SOURCE_DIALECT_FORTRAN",
      "-mP1OPT_source_file_name=src/a.f90"}},
    {"instrumented profile",
     {"-c", "-prof-gen"},
     {"-D__ELF__",
      "-D__MORVA_COMPILER_BUILD_DATE=20260101",
      "-D_PGO_INSTRUMENT",
      "-mGLOB_pack_sort_init_list",
      "-Isrc",
      "-I.",
      "-O2",
      "-mP1OPT_print_version=FALSE",
      "-mP3OPT_use_mspp_call_convention",
      "-mCG_use_gas_got_workaround=F",
      "-mP2OPT_align_option_used=TRUE",
      "-mGLOB_options_string=-c -prof-gen",
      "-mGLOB_cxx_limited_range=FALSE",
      "-mP2OPT_eh_nirvana",
      "-mGLOB_as_output_backup_file_name=<tmp>as_.s",
      "-mGLOB_machine_model=GLOB_MACHINE_MODEL_VREL2",
      "-mGLOB_maintain_errno",
      "-mGLOB_extended_instructions=0x0",
      "-mP2OPT_subs_out_of_bound=FALSE",
      "-mGLOB_ansi_alias",
      "-mIPOPT_args_in_regs=0",
      "-mPGOPTI_value_profile_use=T",
      "-mPAROPT_par_report=1",
      "-mPGOPTI_pgo_gen",
      "-mIPOPT_obj_output_file_name=a.o",
      "-mGLOB_linker_version=2.40",
      "-mP3OPT_asm_target=P3OPT_ASM_TARGET_GAS",
      "-mGLOB_obj_output_file=a.o",
      "-mGLOB_source_dialect=GLOB_SOURCE_DIALECT_FORTRAN",
      "-mP1OPT_source_file_name=src/a.f90"}},
    // "nomerge": building the words runs no profile merge.
    {"profile use",
     {"-c", "-prof-use=nomerge", "-prof-dir", "/tmp"},
     {"-D__ELF__",
      "-D__MORVA_COMPILER_BUILD_DATE=20260101",
      "-mGLOB_pack_sort_init_list",
      "-Isrc",
      "-I.",
      "-O2",
      "-mP1OPT_print_version=FALSE",
      "-mP3OPT_use_mspp_call_convention",
      "-mCG_use_gas_got_workaround=F",
      "-mP2OPT_align_option_used=TRUE",
      "-mGLOB_options_string=-c -prof-use=nomerge -prof-dir /tmp",
      "-mGLOB_cxx_limited_range=FALSE",
      "-mP2OPT_eh_nirvana",
      "-mGLOB_as_output_backup_file_name=<tmp>as_.s",
      "-mGLOB_machine_model=GLOB_MACHINE_MODEL_VREL2",
      "-mGLOB_maintain_errno",
      "-mGLOB_extended_instructions=0x0",
      "-mP2OPT_subs_out_of_bound=FALSE",
      "-mGLOB_ansi_alias",
      "-mIPOPT_args_in_regs=0",
      "-mPGOPTI_value_profile_use=T",
      "-mPAROPT_par_report=1",
      "-mPGOPTI_pgo_dir=/tmp",
      "-mPGOPTI_pgo_use",
      "-mIPOPT_obj_output_file_name=a.o",
      "-mGLOB_linker_version=2.40",
      "-mP3OPT_asm_target=P3OPT_ASM_TARGET_GAS",
      "-mGLOB_obj_output_file=a.o",
      "-mGLOB_source_dialect=GLOB_SOURCE_DIALECT_FORTRAN",
      "-mP1OPT_source_file_name=src/a.f90"}},
    {"assembly output",
     {"-S"},
     {"-D__ELF__",
      "-D__MORVA_COMPILER_BUILD_DATE=20260101",
      "-mGLOB_pack_sort_init_list",
      "-Isrc",
      "-I.",
      "-O2",
      "-mP1OPT_print_version=FALSE",
      "-mP3OPT_use_mspp_call_convention",
      "-mCG_use_gas_got_workaround=F",
      "-mP2OPT_align_option_used=TRUE",
      "-mGLOB_options_string=-S",
      "-mGLOB_cxx_limited_range=FALSE",
      "-mP2OPT_eh_nirvana",
      "-mGLOB_machine_model=GLOB_MACHINE_MODEL_VREL2",
      "-mGLOB_maintain_errno",
      "-mGLOB_extended_instructions=0x0",
      "-mP2OPT_subs_out_of_bound=FALSE",
      "-mGLOB_ansi_alias",
      "-mIPOPT_args_in_regs=0",
      "-mPGOPTI_value_profile_use=T",
      "-mPAROPT_par_report=1",
      "-mIPOPT_obj_output_file_name=a.o",
      "-mGLOB_linker_version=2.40",
      "-mP3OPT_asm_target=P3OPT_ASM_TARGET_GAS",
      "-mP3OPT_emit_asm_debug_info=1",
      "-mGLOB_as_output_file=a.s",
      "-mGLOB_source_dialect=GLOB_SOURCE_DIALECT_FORTRAN",
      "-mP1OPT_source_file_name=src/a.f90"}},
    {"unrolling off and no ANSI aliasing",
     {"-c", "-unroll0", "-no-ansi-alias"},
     {"-D__ELF__",
      "-D__MORVA_COMPILER_BUILD_DATE=20260101",
      "-mGLOB_pack_sort_init_list",
      "-Isrc",
      "-I.",
      "-O2",
      "-unroll 0",
      "-mP1OPT_print_version=FALSE",
      "-mP3OPT_use_mspp_call_convention",
      "-mCG_use_gas_got_workaround=F",
      "-mP2OPT_align_option_used=TRUE",
      "-mGLOB_options_string=-c -unroll0 -no-ansi-alias",
      "-mGLOB_cxx_limited_range=FALSE",
      "-mP2OPT_eh_nirvana",
      "-mGLOB_as_output_backup_file_name=<tmp>as_.s",
      "-mGLOB_machine_model=GLOB_MACHINE_MODEL_VREL2",
      "-mGLOB_maintain_errno",
      "-mGLOB_extended_instructions=0x0",
      "-mP2OPT_arguments_conflict",
      "-mP2OPT_argument_global_conflict",
      "-mP2OPT_subs_out_of_bound=TRUE",
      "-mGLOB_ansi_alias=FALSE",
      "-mIPOPT_args_in_regs=0",
      "-mPGOPTI_value_profile_use=T",
      "-mPAROPT_par_report=1",
      "-mP2OPT_lur=FALSE",
      "-mP2OPT_hlo_loop_unroll=FALSE",
      "-mP2OPT_unroll_amount_ceiling=0",
      "-mIPOPT_obj_output_file_name=a.o",
      "-mGLOB_linker_version=2.40",
      "-mP3OPT_asm_target=P3OPT_ASM_TARGET_GAS",
      "-mGLOB_obj_output_file=a.o",
      "-mGLOB_source_dialect=GLOB_SOURCE_DIALECT_FORTRAN",
      "-mP1OPT_source_file_name=src/a.f90"}},
};

// The rows are easiest to read as differences from "compile only". The "O2" row differs from it
// only in the options string, which pins -O2 as the default level. "-fast" brings in the three
// IPOPT object words that the "IPO" row has too. nosource_include removes -Isrc, and -S drops the
// backup assembly file. A new word common to all compiles has to be added to each row at its right
// place.
TEST_F(Words, EachOptionSetGivesItsWholeWordList) {
  for (const Case &c : cases) {
    // The rows share one test, so googletest's own SetUp call covers only the first. Without this
    // call the options of one row would still be set while the next is read, for example -O0 going
    // into the "O1" row.
    SetUp();
    // No message string is passed, so each row must also be silent. EXPECT lets the remaining rows
    // run after a mismatch, and the row name tells which one failed, as all of them report from
    // this same line.
    EXPECT_EQ(words_for(c.options), c.expected) << c.name;
  }
}

// Words that follow a rule rather than a row, and the messages they draw:
// each case names words that must stand in the list, in this order, and
// what the driver printed.
struct RuleCase {
  // Like the name in Case, this only labels failures, but here it is printed for both checks, the
  // one on the words and the one on the messages.
  const char *name;
  strings options;
  // Only the words the rule is about. The rest of the list is not compared, so these rows need no
  // change when an unrelated word is added to all compiles.
  strings words;
  // The full stderr text of the run, including the final newline. An empty string means that the
  // run must print nothing.
  std::string messages;
};

// The first rows show how precision and rounding share one mask word. The third hex digit from the
// right changes with the options: f for -rct alone (0xffff1f7f), c for -pc32 with -rct
// (0xffff1c7f), and 2 for -pc64 without -rct (0xffff127f). The -rcd option adds a word of its own,
// which stands after the mask when both are given.
const RuleCase rule_cases[] = {
    {"rounding toward zero at the default precision", {"-c", "-rct"}, {"-mP1OPT_fpsetmask_arg=0xffff1f7f"}, ""},
    {"single precision toward zero", {"-c", "-pc32", "-rct"}, {"-mP1OPT_fpsetmask_arg=0xffff1c7f"}, ""},
    {"fast conversion alone", {"-c", "-rcd"}, {"-mP3OPT_fast_float_to_int"}, ""},
    {"double precision with fast conversion", {"-c", "-pc64", "-rcd"},
     {"-mP1OPT_fpsetmask_arg=0xffff127f", "-mP3OPT_fast_float_to_int"}, ""},
    {"trace collection without its root", {"-c", "-zephrel"}, {"-D_ZEPHREL=200104", "-mPGOPTI_instr_itc"},
     "tulvo: remark #10278: 'ZEP_ROOT' environment variable not set, pass '-I$(ZEP_ROOT)/include' as needed\n"},
};

// Whether `want` stands in `have` in this order, not necessarily side by side.
bool in_order(const strings &have, const strings &want) {
  // Index of the first wanted word not yet found. It moves on only at a match, so one pass over
  // the list is enough. For the list a, b, a, c and the wanted words a, c it goes to 1 at the
  // first a, stays there over b and the second a, and reaches 2 at c. Taking the earliest match
  // leaves the most room for the words that follow.
  size_t next = 0;
  for (const std::string &w : have)
    if (next < want.size() && w == want[next]) ++next;
  // True only if each wanted word was matched by a position of its own, so a word wanted twice
  // must occur twice. An empty want list gives true, and words in the wrong order leave next short
  // of the end.
  return next == want.size();
}

// This complements the whole-list table: it covers option sets where a few words follow from a
// rule, and it is the test that can expect a message from the driver.
TEST_F(Words, RuleWordsAndTheirMessages) {
  for (const RuleCase &c : rule_cases) {
    // Each case needs a fresh start here as well. Otherwise the -pc32 and -rct of an earlier case
    // would still be in force when a later one is read, and its mask would come out different.
    SetUp();
    std::string messages;
    // Passing the string turns off the demand for silence inside words_for. The text is then
    // judged below, against the message of this case.
    const strings words = words_for(c.options, &messages);
    EXPECT_TRUE(in_order(words, c.words)) << c.name;
    // The comparison is exact, so an extra message fails the case just as a missing one does, also
    // in the cases that expect an empty text.
    EXPECT_EQ(messages, c.messages) << c.name;
  }
}

// Checks state that lives on between runs: the dump request is used up by the first run that
// builds its diagnostic words, and a later run under the same options no longer gets it.
TEST_F(Words, TheDiagnosticDumpGoesToTheFirstRunOnly) {
  words_for({"-c", "-diag-dump"});  // whichever run came first, it has had the dump
  // A new vector, so that it holds nothing but what the second call adds. SetUp is deliberately
  // not called in between, as the second call must see the options and the state the first one
  // left.
  argvect v;
  v_init(v);
  add_be_diag_options(v);
  // -diag-dump is the only diagnostic option given, so with the dump already handed out no
  // diagnostic word remains and the whole list must be empty, not just free of -mGLOB_diag_dump.
  EXPECT_EQ(items_of(v), strings{});
  v_free(v);
}

// A run that names its own files gets the words of its record, not of the
// options: an IPO group run under "-ipo-S -opt-report-file=rep.txt" names
// its own assembly and report files and its group, and writes no object.
TEST_F(Words, ARunsOwnFilesComeFromItsRecord) {
  // Called for what it leaves behind, the options read and the markers settled; the returned list
  // is not needed. It still requires that reading these options and building their words prints
  // nothing.
  words_for({"-ipo-S", "-opt-report-file=rep.txt"});
  OPT_exe_output_name = "prog";  // named by the reconciliation, for the IPO link list
  const char *asm_name = "unset";
  // compile_of fills in the whole record first, and the lines below then replace only the fields
  // that make it a group run. That is why this unit is not const, unlike the one in words_for.
  compile_unit unit = compile_of("ipo_out2.f", MT_FILE, "ipo_out2.o", &asm_name);
  // The run stops at assembly, which is why the loop at the end accepts no object output word,
  // although the record was made with an object name, ipo_out2.o.
  unit.phase_limit = phase::assembly;
  // The names in the record differ on purpose from those in the options: grp2.s is given nowhere
  // on the command line, and rep2.txt stands against the rep.txt of -opt-report-file. A word built
  // from the wrong source is therefore easy to tell apart.
  unit.assembly_output = {"grp2.s", output_kind::file};
  unit.report_file = "rep2.txt";
  unit.ipo = ipo_run::group;
  // The number is expected back in -mIPOPT_ipo_mo_nfiles=2.
  unit.ipo_group = 2;
  argvect v;
  v_init(v);
  // Only the back-end words depend on the fields set above, so the front-end and diagnostic
  // builders are left out, and the list holds the words of this one run alone.
  add_be_options(v, unit);
  // The strings are copied out before the vector is freed, so the checks below can still use them.
  const strings words = items_of(v);
  v_free(v);
  // Each of these must be present as a whole word, at any place in the list. Order is left to the
  // table tests.
  for (const char *want :
       {"-mGLOB_opt_report_file=rep2.txt", "-mIPOPT_ipo_mo_nfiles=2", "-mGLOB_as_output_file=grp2.s"})
    EXPECT_NE(std::find(words.begin(), words.end(), want), words.end()) << want;
  // The other half of the check: the record's names must replace those of the options, not merely
  // be added beside them.
  for (const std::string &w : words) {
    EXPECT_NE(w, "-mGLOB_opt_report_file=rep.txt");
    // rfind with position 0 can match only at the start of the word, so npos means that the word
    // does not begin with this text. Testing the beginning rules out the word whatever file name
    // follows the equals sign.
    EXPECT_EQ(w.rfind("-mGLOB_obj_output_file=", 0), std::string::npos) << w;
    // The executable name was set above, yet a group run must not receive the list of source
    // files.
    EXPECT_EQ(w.rfind("-mIPOPT_source_files_list=", 0), std::string::npos) << w;
  }
}

}  // namespace
