// The processor, instruction-set and floating-point options, -fast and the
// re-targeting option.
#include <gtest/gtest.h>

#include <string>

#include "driver/base/globals.h"
#include "driver/cmdline/cmdline.h"
#include "driver/host/host_setup.h"
#include "handlers/handlers_support.h"

namespace {

// The tests mostly compare bit sets: -x, -arch and -march store theirs in OPT_optim_ext_insts_val,
// -ax in OPT_optim_acs_insts_val. Beside the value a handler keeps the option text, which later
// "overriding" messages quote.
class Processor : public HandlerTest {
 protected:
  // Call this after SetUp, which puts the x86-64 target back.
  static void use_32bit_target() { OPT_drv_target_arch_val = 3; }
};

// Bits of several items are joined: "sse3,ssse3" gives 0x20 | 0x80 = 0xA0. Letters work the same
// way, so "SH" is 0x100 | 0x400 = 0x500.
TEST_F(Processor, ExtensionKeywordsAndLetters) {
  struct {
    const char *arg;
    bool is32;
    int32_t expected;
  } cases[] = {
      {"SSE3", false, 0x20},
      {"sse3,ssse3", false, 0xA0},
      {"SSE3,foo", false, 0x20},  // an item that is no keyword is ignored
      {"sse4-1", false, 0x0},     // "-" becomes "_", which no keyword has: read as letters
      {"SSE4.2", false, 0x400},
      {"SSE3_MIREL", false, 0x200},
      {"sse3-mirel", false, 0x200},  // "-" becomes "_" before the comparison
      {"TP", false, 0xA0},
      {"W", false, 0x8},
      {"SH", false, 0x500},
      {"SSE2", true, 0x40},
      {"WN", true, 0x40},  // N clears the W bit
      {"KA", true, 0x0},   // A drops what came before it
  };
  for (const auto &c : cases) {
    SetUp();
    if (c.is32) use_32bit_target();
    // The handler is called directly and its messages are dropped, because some rows warn and this
    // table is only about the values.
    testing::internal::CaptureStderr();
    Read_Ext_Insts(c.arg, entry_index("x"));
    testing::internal::GetCapturedStderr();
    EXPECT_EQ(OPT_optim_ext_insts_val, c.expected) << c.arg;
    // The stored text is the argument as typed, before any change of case or of "-" to "_".
    EXPECT_EQ(std::string(OPT_optim_ext_insts_string), std::string("x") + c.arg);
  }
}

TEST_F(Processor, HostKeywordTakesTheHostSet) {
  run("x", "host,SSE3");
  // The expected set is asked from the machine that runs the test, so the result holds on any
  // processor; SSE3 adds 0x20 to it.
  EXPECT_EQ(OPT_optim_ext_insts_val,
            get_host_cpu_type(OPT_optim_advanced_flag3, OPT_optim_ext_insts_clear_flag) | 0x20);
}

// Each bad letter gets its own message, in the order of the text, and none of them sets a bit.
TEST_F(Processor, LettersWarnAboutWhatTheyCannotDo) {
  // No counted keyword: read as letters. M is not supported, A and the
  // digits mean nothing on x86-64.
  EXPECT_EQ(run("x", "MA32"),
            cmdline_warning("10131", "extension 'M' not supported ignored in option '-x'") +
                cmdline_warning("10130", "unknown extension 'A' ignored in option '-x'") +
                cmdline_warning("10130", "unknown extension '3' ignored in option '-x'") +
                cmdline_warning("10130", "unknown extension '2' ignored in option '-x'"));
  EXPECT_EQ(OPT_optim_ext_insts_val, 0);
  run("x", "O");
  EXPECT_EQ(OPT_optim_advanced_flag3, 0);
  EXPECT_EQ(OPT_optim_ext_insts_val, 0x20);
}

// One 32-bit keyword in a list is enough to end the run, even after a valid one. The message has a
// space after -x for keywords but none for letters.
TEST_F(Processor, ThirtyTwoBitCodesEndAnX8664Run) {
  run_exits("x", "SSE2", "option '-x SSE2' not supported");
  run_exits("x", "sse3,sse", "option '-x sse3,sse' not supported");
  run_exits("x", "K", "option '-xK' not supported");
  run_exits("ax", "B", "option '-axB' not supported");
}

TEST_F(Processor, ASecondChoiceWarnsAndAxIsSeparate) {
  run("x", "SSE3");
  EXPECT_EQ(run("x", "SSE3"), "");
  // The later -x replaces the set instead of adding to it: 0x20 gives way to 0x80. The -ax bits go
  // elsewhere and leave that 0x80 alone.
  EXPECT_EQ(run("x", "T"), cmdline_warning("10121", "overriding '-xSSE3' with '-xT'"));
  run("ax", "S");
  EXPECT_EQ(OPT_optim_ext_insts_val, 0x80);
  EXPECT_EQ(OPT_optim_acs_insts_val, 0x100);
  EXPECT_STREQ(OPT_optim_acs_insts_string, "axS");
}

TEST_F(Processor, ArchAndTune) {
  struct {
    const char *name;
    const char *arg;
    int32_t processor;
    int32_t ext;
  } cases[] = {
      {"arch", "SSE3", -100, 0x20},  // -100: the processor value is left alone
      {"tune", "vn4", 6, 0},        {"tune", "vn1", 4, 0},           {"arch", "", 5, 0},  // generic
      {"arch", "h", 5, 0},          {"arch", "SSE4-1", -100, 0x100},  // a word with "." is no
                                                                      // argument; "_" stands for it
  };
  for (const auto &c : cases) {
    SetUp();
    // The sentinel is stored after the reset, which would otherwise overwrite it.
    OPT_targ_processor_val = -100;
    run(c.name, c.arg);
    EXPECT_EQ(OPT_targ_processor_val, c.processor) << c.name << " " << c.arg;
    EXPECT_EQ(OPT_optim_ext_insts_val, c.ext) << c.name << " " << c.arg;
    EXPECT_EQ(OPT_optim_advanced_flag3, 0);
  }
  SetUp();
  run("arch", "SSE3");
  EXPECT_STREQ(OPT_targ_processor_string, "archSSE3");
  run("arch", "SSE4_1");
  EXPECT_STREQ(OPT_targ_processor_string, "archSSE4_1");
  run("arch", "SSE3");
  // A silent repeat still stores the new spelling, which is why the next warning quotes
  // "-archsse3". -arch and -tune share this text, so one overrides the other.
  EXPECT_EQ(run("arch", "sse3"), "");  // the same setting again
  EXPECT_EQ(run("tune", "vn4"), cmdline_warning("10121", "overriding '-archsse3' with '-tunevn4'"));
}

// There are three separate refusals: an ambiguous word, an unknown word, and a known one that this
// target does not support. "SSE4.2" is unknown here although -x accepts it.
TEST_F(Processor, ArchRefusals) {
  run_exits("arch", "SSE4", "argument 'SSE4' for option '-arch' is ambiguous");
  run_exits("arch", "BETA_G", "Unrecognized keyword 'BETA_G' for option '-arch'");
  run_exits("tune", "SSE4.2", "Unrecognized keyword 'SSE4.2' for option '-tune'");
  run_exits("arch", "SSE2", "option '-arch SSE2' not supported");
  run_exits("arch", "ma32", "option '-arch ma32' not supported");
}

// -march=i686 raises an earlier i386 tuning to 5 and records it as "tpp6". After a generic tuning
// the processor value stays at 1 and nothing is printed. The text of -march is kept apart from
// that of the tuning, as the later warning about "-marchi686" shows.
TEST_F(Processor, MarchOfAnOldProcessorRetunes) {
  run("mtune", "i386", nullptr, "i386");
  EXPECT_EQ(run("march", "i686", Read_Ext_Insts_Gcc, "i686"),
            cmdline_warning("10124", "'-marchi686' enables '-tpp6'"));
  EXPECT_EQ(OPT_targ_processor_val, 5);
  EXPECT_STREQ(OPT_targ_processor_string, "tpp6");
  EXPECT_EQ(OPT_optim_ext_insts_val, 1);

  SetUp();
  run("mtune", "generic", nullptr, "generic");
  EXPECT_EQ(run("march", "i686", Read_Ext_Insts_Gcc, "i686"), "");
  EXPECT_EQ(OPT_targ_processor_val, 1);
  EXPECT_EQ(run("march", "veltra3", Read_Ext_Insts_Gcc, "veltra3"),
            cmdline_warning("10121", "overriding '-marchi686' with '-marchveltra3'"));
  EXPECT_EQ(OPT_optim_ext_insts_val, 4);
}

// -msse adds no bits but sets the clear flag. Going on to -msse3 warns under number 10120, not the
// 10121 seen when one -x overrides another.
TEST_F(Processor, GnuNoArgumentForms) {
  run("msse", nullptr);
  EXPECT_EQ(run("msse", nullptr), "");  // both store 0
  EXPECT_EQ(OPT_optim_ext_insts_clear_flag, 1);
  EXPECT_EQ(run("msse3", nullptr), cmdline_warning("10120", "overriding '-msse' with '-msse3'"));
  EXPECT_EQ(OPT_optim_ext_insts_val, 0x20);
  EXPECT_STREQ(OPT_optim_ext_insts_string, "msse3");
  EXPECT_EQ(OPT_optim_advanced_flag3, 0);
}

TEST_F(Processor, Fast) {
  run("fast", nullptr);
  EXPECT_EQ(OPT_optim_fast_flag, 1);
  EXPECT_EQ(OPT_optim_spacetime_val, 5);
  // -fast sets the level but records no option text for it.
  EXPECT_EQ(OPT_optim_spacetime_string, nullptr);
  EXPECT_EQ(OPT_optim_ipo_level_val, 1);
  EXPECT_EQ(OPT_static_flag, 1);
  EXPECT_EQ(OPT_optim_fdiv_prec_flag3, 0);
  const int32_t host = get_host_cpu_type(OPT_optim_advanced_flag3, OPT_optim_ext_insts_clear_flag);
  // When the host set is empty, -fast raises its failure flag instead of choosing instructions, so
  // both outcomes are allowed for, whatever machine runs the test.
  EXPECT_EQ(OPT_optim_fast_ext_inst_failed_flag, host == 0 ? 1 : 0);
  if (host != 0) {
    EXPECT_EQ(OPT_optim_ext_insts_val, host);
  }

  SetUp();
  OPT_optim_fdiv_prec_flag3 = 1;  // given by the user: kept
  run("fast", nullptr);
  EXPECT_EQ(OPT_optim_fdiv_prec_flag3, 1);
}

// The keyword "fast" finds the entry, while the handler gets the whole "fast=2" and reads the
// digit from it: 1 gives "fast", 2 gives "very_fast".
TEST_F(Processor, FloatingPointModels) {
  run("fp-model", "fast=2", nullptr, "fast");
  EXPECT_STREQ(OPT_fp_model_fast_string, "very_fast");
  EXPECT_STREQ(OPT_fp_model_safety_string, "fp-modelfast=2");
  EXPECT_EQ(OPT_fp_model_safety_val, 3);
  run("fp-model", "fast=1", nullptr, "fast");
  EXPECT_STREQ(OPT_fp_model_fast_string, "fast");

  // The reset clears the earlier string, so null shows that "12" and "x" stored none. The safety
  // value is set all the same. A single digit out of range, such as 3, ends the driver instead.
  SetUp();
  run("fp-model", "fast=12", nullptr, "fast");
  EXPECT_EQ(OPT_fp_model_fast_string, nullptr);
  EXPECT_EQ(OPT_fp_model_safety_val, 3);
  run("fp-model", "fast=x", nullptr, "fast");
  EXPECT_EQ(OPT_fp_model_fast_string, nullptr);
  run_exits("fp-model", "fast=3",
            "FP model fast only allows a single digit argument, '3' is not valid", nullptr, "fast");

  SetUp();
  // The model asked for is not kept: after the warning the safety value is 3, the same as for
  // fast.
  EXPECT_EQ(run("fp-model", "extended", nullptr, "extended"),
            cmdline_warning("10211",
                            "-fp-model double and -fp-model extended are not allowed with Fortran. "
                            "Setting -fp-model fast"));
  EXPECT_EQ(OPT_fp_model_eval_val, 5);
  EXPECT_EQ(OPT_fp_model_safety_val, 3);
}

TEST_F(Processor, FpImprove) {
  // An empty argument gives the default of 31. Hexadecimal is accepted, so "0x10y" gives 16 and
  // only the "y" is reported.
  run("mp1", "");
  EXPECT_EQ(OPT_optim_fpimprove_val, 31);
  EXPECT_EQ(run("mp1", "0x10y"),
            cmdline_warning("10119", "extra text 'y' ignored in option '-mp1'"));
  EXPECT_EQ(OPT_optim_fpimprove_val, 16);
  // A number beyond 32 bits is never wrapped into one.
  EXPECT_EQ(run("mp1", "4294967297"),
            cmdline_warning("10128", "invalid value '4294967297' for '-mp1'; ignoring"));
  EXPECT_EQ(OPT_optim_fpimprove_val, 16);
}

// Changing the target resets the options, so whatever was given before it on the command line is
// lost: the -O3 level, its text and the -check list. The file lists are not part of that reset.
TEST_F(Processor, RetargetingForgetsEverythingReadBefore) {
  init_globals();
  add_file("a.f90", MT_UNKNOWN);
  run("O3", nullptr);
  run("check", "bounds");
  // The level is saved while -O3 is in force, to show below that the reset really changed it.
  const int32_t level = OPT_optim_spacetime_val;
  run("i_os_win32", nullptr);
  EXPECT_EQ(os_target, OS_TARGET_WIN32);
  EXPECT_NE(OPT_optim_spacetime_val, level);
  EXPECT_EQ(OPT_optim_spacetime_string, nullptr);
  EXPECT_EQ(OPT_check_vector.cnt, 0);
  EXPECT_EQ(OPT_phaselim_val, 14);
  // Files already filed stay filed.
  ASSERT_EQ(sourcev.cnt, 1);
  EXPECT_STREQ(sourcev.items[0], "a.f90");
}

}  // namespace
