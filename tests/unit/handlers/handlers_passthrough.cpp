// The pass-through, tool, path and report options, and the phase list of
// the optimisation report.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "driver/base/globals.h"
#include "driver/cmdline/cmdline.h"
#include "handlers/handlers_support.h"
#include "util/optrpt_base.h"

namespace {

using Strings = std::vector<std::string>;

// Each test runs option handlers and then reads the global word lists and flags they filled. SetUp
// is also called inside tests, between cases, because the lists are compared whole and would still
// hold the words of the case before.
class PassThrough : public HandlerTest {
 protected:
  void SetUp() override {
    HandlerTest::SetUp();
    init_globals();
    // Tests compare these two with exact values, so every start puts them back to zero.
    invoke_linker_flag = 0;
    number_of_files = 0;
  }
};

// -D and -U share one vector in command-line order, so a later -U can still cancel an earlier -D.
// Undefining __cplusplus adds no entry. -idirafter words also get the -I prefix but go to a vector
// of their own.
TEST_F(PassThrough, DefinitionsKeepTheirOrderAndCplusplusIsDropped) {
  run("D", "A=1");
  run("U", "__cplusplus");
  run("U", "FOO");
  run("D", "B");
  EXPECT_EQ(items_of(OPT_define_macro_vector), (Strings{"-DA=1", "-UFOO", "-DB"}));
  run("I", "inc");
  run("idirafter", "late");
  EXPECT_EQ(items_of(OPT_include_dir_vector), Strings{"-Iinc"});
  EXPECT_EQ(items_of(OPT_include_dir_after_vector), Strings{"-Ilate"});
}

// With use_ld set the words go to ld itself, so "-rpath,/opt/lib" is split at the comma into two
// bare words. Without it the text stays whole behind its -Wl, or -Xlinker. A comma after a
// backslash does not split, and the backslash stays in the word: "-a\,b,c" gives "-a\,b" and "c".
TEST_F(PassThrough, LinkerWordsDependOnWhoLinks) {
  struct {
    const char *name;
    const char *arg;
    uint8_t use_ld;
    Strings items;
    int invokes_linker;
  } cases[] = {
      {"Wl,", "-rpath,/opt/lib", 1, {"-rpath", "/opt/lib"}, 1},
      {"Wl,", "-rpath,/opt/lib", 0, {"-Wl,-rpath,/opt/lib"}, 1},
      {"Wl,", "-a\\,b,c", 1, {"-a\\,b", "c"}, 1},
      {"Xlinker", "--verbose", 1, {"--verbose"}, 1},
      {"Xlinker", "--verbose", 0, {"-Xlinker", "--verbose"}, 1},
      {"L", "/opt/lib", 1, {"-L/opt/lib"}, 0},
      {"T", "map.ld", 1, {"-T", "map.ld"}, 0},
      {"Bstatic", nullptr, 1, {"-Bstatic"}, 0},
      {"l", "mylib", 1, {"-lmylib"}, 1},
      {"lstdc++-static", nullptr, 1, {"-lstdc++-static"}, 1},
      {"lzorm", nullptr, 1, {"-lzorm"}, 0},
  };
  for (const auto &c : cases) {
    // The reset comes before use_ld is stored, so it cannot undo the choice made by the case.
    SetUp();
    OPT_use_ld_flag = c.use_ld;
    run(c.name, c.arg);
    EXPECT_EQ(items_of(objlibuv), c.items) << c.name << " " << (c.arg ? c.arg : "");
    EXPECT_EQ(invoke_linker_flag, c.invokes_linker) << c.name;
  }
  SetUp();
  // The last argument only picks the table entry by its keyword; the handler gets the second one.
  // -m and its value stay two separate items.
  run("m", "elf_x86_64", nullptr, "elf_x86_64");
  run("r", nullptr);
  EXPECT_EQ(items_of(objlibuv), (Strings{"-m", "elf_x86_64", "-r"}));
  EXPECT_EQ(OPT_relocatable_obj_flag, 1);
}

TEST_F(PassThrough, MathLibraryLeavesItsMarker) {
  run("lm", nullptr);
  ASSERT_EQ(objlibuv.cnt, 2);
  // EXPECT_EQ on C strings compares addresses, so the marker in front of -lm must be that very
  // string object, not merely equal text.
  EXPECT_EQ(objlibuv.items[0], morva_libm_added_string);
  EXPECT_STREQ(objlibuv.items[1], "-lm");
  EXPECT_EQ(invoke_linker_flag, 0);
  // Only this list is emptied, by hand, so that the next exact comparison starts from nothing. The
  // library directory option is then expected in front of -lm-chk.
  v_free(objlibuv);
  v_init(objlibuv);
  link_unix_lib_option = "-L/usr/lib";
  run("lm-chk", nullptr);
  EXPECT_EQ(items_of(objlibuv), (Strings{"-L/usr/lib", "-lm-chk"}));
}

// The -Wa, text is split at commas, while an escaped comma keeps the -Wp, text in one piece. For
// -mP the option name and its argument are joined again into one word.
TEST_F(PassThrough, ToolOptionLists) {
  run("Wa,", "--32,-g");
  run("Wp,", "-DX\\,Y");
  run("mP", "2OPT_name");
  EXPECT_EQ(items_of(asmuv), (Strings{"--32", "-g"}));
  EXPECT_EQ(items_of(ppfeuv), Strings{"-DX\\,Y"});
  EXPECT_EQ(items_of(OPT_back_end_opts_vector), Strings{"-mP2OPT_name"});
}

// The text before the first comma names the tool, the rest are its words. For f the prefixes are
// rewritten: "-mo_x=1" becomes "-mP2OPT_x=1" and "-ip_y" becomes "-mIPOPT_y", while "-z" passes
// unchanged.
TEST_F(PassThrough, QoptionRoutesWordsToATool) {
  run("Qoption,", "f,-mo_x=1,-ip_y,-z");
  EXPECT_EQ(items_of(OPT_back_end_opts_vector), (Strings{"-mP2OPT_x=1", "-mIPOPT_y", "-z"}));
  run("Qoption,", "ld,-a\\,b");
  EXPECT_EQ(items_of(linkuv), Strings{"-a\\,b"});
  run("Qoption,", "cpp,-C");
  run("Qoption,", "lorrick,-q");
  EXPECT_EQ(items_of(ppfeuv), Strings{"-C"});
  EXPECT_EQ(items_of(bbuv), Strings{"-q"});
  // gas is no tool name here, although -Qlocation takes it. An unknown tool only warns, and the
  // handler still returns 0.
  EXPECT_EQ(run("Qoption,", "gas,-v"),
            cmdline_warning("10139", "invalid component in '-Qoption,gas,-v'"));
  EXPECT_EQ(run("Qoption,", "nosuch,-v"),
            cmdline_warning("10139", "invalid component in '-Qoption,nosuch,-v'"));
  // A word for f without its hyphen ends the driver, unlike an unknown tool. The exit happens in a
  // child process, so the globals of this test stay as they were.
  run_exits("Qoption,", "f,mo_x", "hyphen '-' required before 'mo_x'");
}

// For gld and gas both the name and the directory are stored; for f, crt and cpp the directory is
// what counts.
TEST_F(PassThrough, QlocationMovesATool) {
  run("Qlocation,", "gld,/opt/bin");
  EXPECT_STREQ(OPT_link_name, "gld");
  EXPECT_STREQ(link_dir_name, "/opt/bin");
  EXPECT_EQ(link_dir_name_location_set_flag, 1);
  run("Qlocation,", "f,/opt/be");
  EXPECT_STREQ(be_dir_name, "/opt/be");
  run("Qlocation,", "gas,/opt/gas");
  EXPECT_STREQ(OPT_asm_name, "gas");
  EXPECT_STREQ(asm_dir_name, "/opt/gas");
  run("Qlocation,", "crt,/opt/crt");
  EXPECT_STREQ(link_unix_objs_dir_name, "/opt/crt");
  EXPECT_EQ(link_unix_objs_dir_set_flag, 1);
  // The default preprocessor name is looked at before the move, because only a name that exists
  // can gain the new directory in front. rfind with position 0 tests for a prefix.
  const char *preproc = gnu_preproc_default_name;
  run("Qlocation,", "cpp,/opt/pp");
  EXPECT_STREQ(ppfe_dir_name, "/opt/pp");
  if (preproc != nullptr) {
    EXPECT_EQ(std::string(gnu_preproc_default_name).rfind("/opt/pp/", 0), 0u);
  }
  EXPECT_EQ(run("Qlocation,", "xx,/d"),
            cmdline_warning("10139", "invalid component in '-Qlocation,xx,/d'"));
}

// A last path part of stage1 also adds the include directory of its parent, and adds it first. The
// second case shows that stage12, which merely begins with the same letters, does not.
TEST_F(PassThrough, PrefixDirectories) {
  run("B", "/x/stage1");
  EXPECT_EQ(items_of(prefixincuv), (Strings{"-I/x/include", "-I/x/stage1/include"}));
  EXPECT_EQ(items_of(prefixlibuv), Strings{"-L/x/stage1"});
  EXPECT_EQ(OPT_gcc_prefix_flag, 1);
  SetUp();
  run("B", "/x/stage12");
  EXPECT_EQ(items_of(prefixincuv), Strings{"-I/x/stage12/include"});
}

// One root yields three settings: the bin directory for be_dir_name, a -L option, and a last
// element on the library search path.
TEST_F(PassThrough, InstallRootAndCompilerName) {
  run("Qinstall", "/opt/c");
  EXPECT_STREQ(be_dir_name, "/opt/c/bin");
  EXPECT_STREQ(link_unix_lib_option, "-L/opt/c/lib");
  EXPECT_STREQ(link_unix_lib_path, "/usr/ccs/lib:/usr/lib:/opt/c/lib");
  run("i_be_name", "mybrenn");
  EXPECT_STREQ(be_name, "mybrenn");
}

TEST_F(PassThrough, GccRootAndTraceLibrary) {
  // Several entries may share this name, so the handler picks the right one. The argument "d" is a
  // mode, stored as 4, and leaves the root name null; a path is taken as the root.
  run("cxxlib", "d", Read_Gcc_Root);
  EXPECT_EQ(OPT_use_cxx_lib_val, 4);
  EXPECT_EQ(OPT_gcc_root_name, nullptr);
  run("cxxlib", "/opt/gcc", Read_Gcc_Root);
  EXPECT_STREQ(OPT_gcc_root_name, "/opt/gcc");
  run("kelvane", nullptr);
  // The two options compete for one setting: the later wins, and the warning quotes both as they
  // were given.
  EXPECT_EQ(run("zephrel", "libvt.a"),
            cmdline_warning("10121", "overriding '-kelvane' with '-zephrellibvt.a'"));
  EXPECT_EQ(OPT_thread_tool_val, 5);
  EXPECT_STREQ(OPT_thread_collect_lib_name, "libvt.a");
}

TEST_F(PassThrough, TfFilesAFixedFormSourceWhateverItsSuffix) {
  run("Tf", "x.c");
  ASSERT_EQ(sourcev.cnt, 1);
  EXPECT_STREQ(sourcev.items[0], "x.c");
  EXPECT_EQ(sourcev.types[0], MT_FORTRAN_SOURCE);
  EXPECT_EQ(number_of_files, 1);
}

TEST_F(PassThrough, NocardoTurnsPreprocessingOff) {
  run("nocardo", nullptr);
  EXPECT_EQ(OPT_cpp_fortran_src_val, 0);
}

TEST_F(PassThrough, ThreadToolModes) {
  run("tessiv", "");
  EXPECT_EQ(OPT_thread_tool_val, 1);
  run("tessiv", "tcd");
  EXPECT_EQ(OPT_thread_tool_val, 4);
  // A rejected keyword only warns, and the 4 from the call before stays in force.
  EXPECT_EQ(run("tessiv", "API"),
            cmdline_warning("10034", "Unrecognized keyword 'API' for option '-tessiv'"));
  EXPECT_EQ(OPT_thread_tool_val, 4);
}

// The level starts at -7, a value no argument gives, so a row expecting -7 shows that the level
// was not written. Numbers are stored one lower: "1" gives 0 and "3" gives 2. "0" clears the flag
// without touching the level. "MAX" fails because case matters, yet the flag is still set.
TEST_F(PassThrough, ReportLevels) {
  struct {
    const char *arg;
    int32_t level;
    int flag;
    bool warns;
  } cases[] = {
      {"", 1, 1, false},    {"min", 0, 1, false}, {"1", 0, 1, false},  {"med", 1, 1, false},
      {"max", 2, 1, false}, {"3", 2, 1, false},   {"0", -7, 0, false}, {"MAX", -7, 1, true},
  };
  for (const auto &c : cases) {
    SetUp();
    opt_report_level_val = -7;
    const std::string printed = run("opt-report", c.arg);
    EXPECT_EQ(opt_report_level_val, c.level) << c.arg;
    EXPECT_EQ(OPT_opt_report_flag, c.flag) << c.arg;
    EXPECT_EQ(printed, c.warns ? cmdline_warning("10128", std::string("invalid value '") + c.arg +
                                                              "' for '-opt-report'; ignoring")
                               : "")
        << c.arg;
  }
}

TEST_F(PassThrough, ReportPhasesAndWinline) {
  run("opt-report-phase", "hlo_unroll");
  // This must stop the test on null, since the next lines read through the pointer.
  ASSERT_NE(OPT_opt_report_phase_name, nullptr);
  EXPECT_EQ(std::strlen(OPT_opt_report_phase_name), 53u);
  EXPECT_EQ(OPT_opt_report_phase_name[34], '1');  // hlo_unroll
  EXPECT_EQ(run("opt-report-phase", "xyz"),
            cmdline_warning("10128", "invalid value 'xyz' for '-opt-report-phase'; ignoring"));
  // -Winline adds its phase without clearing those already chosen, and switches the report on at
  // level 0.
  run("Winline", nullptr);
  EXPECT_EQ(OPT_opt_report_phase_name[2], '1');  // ipo_inl, in the same mask
  EXPECT_EQ(OPT_opt_report_phase_name[34], '1');
  EXPECT_EQ(OPT_opt_report_flag, 1);
  EXPECT_EQ(opt_report_level_val, 0);
}

// A phase is chosen when the given text is a prefix of its name, so "ipo_inl_x", longer than the
// name it resembles, matches nothing. The empty text is a prefix of every name and marks 52
// phases. "all" marks just one position, its own. Position 0, named "first", can't be chosen.
TEST(OptReportPhases, SelectionByCaseBlindPrefix) {
  struct {
    const char *phase;
    int32_t selected;
    int32_t result;
  } cases[] = {
      {"hlo", 15, 1}, {"HLO", 15, 1}, {"hlo_unroll", 1, 1}, {"all", 1, 1},
      {"xyz", 0, 0},  {"", 52, 1},    {"ipo_inl_x", 0, 0},  {"first", 0, 0},
  };
  for (const auto &c : cases) {
    char mask[OPTRPT_MASK_SIZE];
    EXPECT_EQ(OPTRPT_Init_Phases(mask), 1);
    EXPECT_EQ(OPTRPT_Set_Phase(mask, c.phase), c.result) << c.phase;
    EXPECT_EQ(std::count(mask, mask + 53, '1'), c.selected) << c.phase;
    EXPECT_EQ(mask[0], '0');
    EXPECT_EQ(mask[53], '\0');
  }
  // Names 0 and 53 only bracket the real phases, which take 1 to 52; in the mask, index 53 holds
  // the terminator.
  EXPECT_STREQ(OPTRPT_Phase_Name(0), "first");
  EXPECT_STREQ(OPTRPT_Phase_Name(52), "all");
  EXPECT_STREQ(OPTRPT_Phase_Name(53), "last");
}

TEST(OptReportPhases, HelpListsThePhasesOnly) {
  testing::internal::CaptureStdout();
  do_opt_report_help();
  const std::string out = testing::internal::GetCapturedStdout();
  EXPECT_EQ(
      out.rfind(
          "\nMorva(R) Compiler Optimization Report Phases\nusage:  -opt_report_phase <phase>\n\n"
          "\tipo\n\tipo_inl\n",
          0),
      0u);
  // The last two lines are 9 and 5 characters long, 14 together. With one tab for each phase, the
  // count of 52 shows that "first" and "last" are not listed.
  EXPECT_EQ(out.substr(out.size() - 14), "\tzephrel\n\tall\n");
  EXPECT_EQ(std::count(out.begin(), out.end(), '\t'), 52);
}

}  // namespace
