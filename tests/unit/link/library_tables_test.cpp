// The library forms of the Linux link: the mode read back from a command,
// the policy of each library kind, the support library and the math-library
// marker.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "driver/base/globals.h"
#include "driver/base/strings_paths.h"
#include "driver/link/library_tables.h"
#include "driver/link/link_state.h"
#include "driver/target/cfg_store.h"
#include "driver/target/install_layout.h"
#include "options/options_test_support.h"

namespace {

using Strings = std::vector<std::string>;

// A command: the program, then `items`.
argvect command(const Strings &items) {
  // Starts empty, so the program is item 0 and the first given item is item 1. The words are
  // duplicated, so the command does not depend on the caller's strings staying alive.
  argvect cmd{};
  v_add_member(cmd, "ld", MT_UNKNOWN);
  for (const std::string &item : items) v_add_member(cmd, drv_strdup(item.c_str()), MT_OPTION);
  return cmd;
}

// What a rule appended after the given items.
Strings added(const argvect &cmd, size_t before) {
  Strings all = items_of(cmd);
  // The extra 1 steps over the program: with one item given before the rule ran, the words it
  // added start at index 2. The command must hold at least that many words.
  return Strings(all.begin() + static_cast<long>(before) + 1, all.end());
}

// Resets the driver's globals before each test, because the library rules read option settings
// that other tests change.
class LibraryTables : public testing::Test {
 protected:
  void SetUp() override {
    init_globals();
    start_linux_run();
  }
};

// The last mode word wins: after "-non_shared" a later "-Bdynamic" makes the mode dynamic, and
// "-shared" after "-Bstatic" does the same. Words must match whole, so "-Bstaticx" changes
// nothing, and an "-Xlinker" in front does not hide the mode word after it.
TEST_F(LibraryTables, ModeIsReadFromTheSecondItemOn) {
  struct Case {
    Strings items;
    int is_static;
  } cases[] = {
      {{}, 0},
      {{"-Bstatic"}, 1},
      {{"-static", "x.o"}, 1},
      {{"-non_shared", "-Bdynamic"}, 0},
      {{"-dn", "-lm"}, 1},
      {{"-Bstatic", "-shared"}, 0},
      {{"-Xlinker", "-Bstatic"}, 1},
      {{"-Bstatic", "-call_shared"}, 0},
      {{"-Bstatic", "-dy"}, 0},
      {{"-Bstaticx"}, 0},
  };
  for (const Case &c : cases) {
    argvect cmd = command(c.items);
    EXPECT_EQ(link_mode_is_static(cmd), c.is_static) << testing::PrintToString(c.items);
    v_free(cmd);
  }
  // The first item never counts: it is the program.
  argvect cmd{};
  v_add_member(cmd, "-Bstatic", MT_UNKNOWN);
  EXPECT_EQ(link_mode_is_static(cmd), 0);
  v_free(cmd);
}

// Each row sets the command's present mode through its earlier words and the wish through the
// options. Kinds 0 and 1 add a switch only when the two differ: kind 0 in a dynamic command gets
// "-Bstatic", but in a command already static it gets the library alone. Kind 3 writes "-Bdynamic"
// in either mode. Kind 4 with static OpenMP repeats "-Bstatic" even in static mode, unless
// -static-morva is in force as well.
TEST_F(LibraryTables, EachKindTakesItsSwitchFromTheModeAndOptions) {
  struct Case {
    const char *what;
    Strings before;
    int32_t kind;
    int32_t morva_libs;
    uint8_t shared, is_static, use_ld;
    // Only kind 4 rows set this; a static OpenMP link asks for the static form even under
    // -shared-morva.
    int32_t openmp_link;
    Strings expected;
  } cases[] = {
      // clang-format off
      {"kind 0, dynamic", {}, lib_kind::static_default, 0, 0, 0, 1, 0, {"-Bstatic", "-lqfcore"}},
      {"kind 0, -shared-morva", {}, lib_kind::static_default, morva_libs::shared_libs, 0, 0, 1, 0, {"-lqfcore"}},
      {"kind 0, -shared", {}, lib_kind::static_default, 0, 1, 0, 1, 0, {"-lqfcore"}},
      {"kind 0, -shared -static-morva", {}, lib_kind::static_default, morva_libs::static_libs, 1, 0, 1, 0, {"-Bstatic", "-lqfcore"}},
      {"kind 0, static mode", {"-Bstatic"}, lib_kind::static_default, 0, 0, 0, 1, 0, {"-lqfcore"}},
      {"kind 0, gcc links", {}, lib_kind::static_default, 0, 0, 0, 0, 0, {"-Xlinker", "-Bstatic", "-lqfcore"}},
      {"kind 1, dynamic", {}, lib_kind::dynamic_default, 0, 0, 0, 1, 0, {"-lqfcore"}},
      {"kind 1, -static-morva", {}, lib_kind::dynamic_default, morva_libs::static_libs, 0, 0, 1, 0, {"-Bstatic", "-lqfcore"}},
      {"kind 1, -static", {}, lib_kind::dynamic_default, 0, 0, 1, 1, 0, {"-Bstatic", "-lqfcore"}},
      {"kind 1, static mode", {"-Xlinker", "-Bstatic"}, lib_kind::dynamic_default, 0, 0, 0, 1, 0, {"-Bdynamic", "-lqfcore"}},
      {"kind 1, static mode, -static", {"-Bstatic"}, lib_kind::dynamic_default, 0, 0, 1, 1, 0, {"-lqfcore"}},
      {"kind 1, static mode, -static-morva", {"-Bstatic"}, lib_kind::dynamic_default, morva_libs::static_libs, 0, 0, 1, 0, {"-lqfcore"}},
      {"kind 3, static mode", {"-Bstatic"}, lib_kind::shared_only, 0, 0, 0, 1, 0, {"-Bdynamic", "-lqfcore"}},
      {"kind 3, dynamic mode", {}, lib_kind::shared_only, 0, 0, 0, 1, 0, {"-Bdynamic", "-lqfcore"}},
      {"kind 4, not static", {}, lib_kind::openmp, 0, 0, 0, 1, 0, {"-lqfcore"}},
      {"kind 4, static, dynamic mode", {}, lib_kind::openmp, 0, 0, 0, 1, openmp_link::static_link, {"-Bstatic", "-lqfcore"}},
      {"kind 4, static, static mode", {"-Bstatic"}, lib_kind::openmp, 0, 0, 0, 1, openmp_link::static_link, {"-Bstatic", "-lqfcore"}},
      {"kind 4, static, static mode, -static-morva", {"-Bstatic"}, lib_kind::openmp, morva_libs::static_libs, 0, 0, 1, openmp_link::static_link, {"-lqfcore"}},
      {"kind 4, static, -shared-morva", {}, lib_kind::openmp, morva_libs::shared_libs, 0, 0, 1, openmp_link::static_link, {"-Bstatic", "-lqfcore"}},
      // clang-format on
  };
  for (const Case &c : cases) {
    // Started afresh for each row, so that a row depends on nothing but its own columns.
    start_linux_run();
    OPT_link_morva_libs_val = c.morva_libs;
    OPT_shared_object_flag = c.shared;
    OPT_static_flag = c.is_static;
    // Decides how a new switch is written: with 0, gcc does the linking and the switch needs
    // "-Xlinker" in front. The form of the words already in the command has no say, as the kind 1
    // row that starts with "-Xlinker -Bstatic" shows by getting a bare "-Bdynamic".
    OPT_use_ld_flag = c.use_ld;
    OPT_openmp_link_val = c.openmp_link;
    argvect cmd = command(c.before);
    testing::internal::CaptureStderr();
    add_morva_library(cmd, libqfcore_library_name, c.kind);
    // The text is dropped here because the rows compare only the words added; the test of the
    // shared-only kind checks the warning.
    testing::internal::GetCapturedStderr();
    EXPECT_EQ(added(cmd, c.before.size()), c.expected) << c.what;
    v_free(cmd);
  }
}

TEST_F(LibraryTables, SharedOnlyLibraryUnderStaticMorvaWarnsByName) {
  // Asks for static run-time libraries, which a shared-only library cannot satisfy. It is still
  // linked, after "-Bdynamic", and the warning names it.
  OPT_link_morva_libs_val = morva_libs::static_libs;
  argvect cmd = command({});
  testing::internal::CaptureStderr();
  add_morva_library(cmd, libkompc_library_name, lib_kind::shared_only);
  EXPECT_EQ(testing::internal::GetCapturedStderr(),
            "tulvo: warning #10237: -lkompc linked in dynamically, static library not available\n");
  EXPECT_EQ(added(cmd, 0), (Strings{"-Bdynamic", "-lkompc"}));
  // The table-less form never warns.
  testing::internal::CaptureStderr();
  add_morva_library_string(cmd, "-lcxa", lib_kind::dynamic_default);
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
  v_free(cmd);
}

// The static -ltolm is the default; -shared-morva or a medium code model turns to the shared
// -lmorvac. An explicit -static-morva beats the large model, and asking for libtolm by name beats
// -shared-morva but then adds no "-Bstatic". The mode switch is left out where the command is
// already in the wanted mode.
TEST_F(LibraryTables, SupportLibraryFollowsPreferenceAndMode) {
  struct Case {
    const char *what;
    Strings before;
    int32_t morva_libs, code_model;
    uint8_t pic, use_tolm;
    Strings expected;
  } cases[] = {
      // clang-format off
      {"default", {}, 0, 0, 0, 0, {"-Bstatic", "-ltolm"}},
      {"static mode", {"-Bstatic"}, 0, 0, 0, 0, {"-ltolm"}},
      {"-shared-morva", {}, morva_libs::shared_libs, 0, 0, 0, {"-lmorvac"}},
      {"-shared-morva, static mode", {"-Bstatic"}, morva_libs::shared_libs, 0, 0, 0, {"-Bdynamic", "-lmorvac"}},
      {"medium model", {}, 0, code_model::medium, 0, 0, {"-lmorvac"}},
      {"large model, -static-morva", {}, morva_libs::static_libs, code_model::large, 0, 0, {"-Bstatic", "-ltolm"}},
      {"-pic-libtolm", {}, 0, 0, 1, 0, {"-Bstatic", "-ltolm_pic"}},
      {"-use-libtolm, shared", {}, morva_libs::shared_libs, 0, 0, 1, {"-ltolm"}},
      // clang-format on
  };
  for (const Case &c : cases) {
    start_linux_run();
    OPT_link_morva_libs_val = c.morva_libs;
    OPT_code_model_val = c.code_model;
    OPT_pic_libtolm_flag = c.pic;
    OPT_link_morva_tolm_flag = c.use_tolm;
    argvect cmd = command(c.before);
    add_libtolm_library(cmd, 0);
    EXPECT_EQ(added(cmd, c.before.size()), c.expected) << c.what;
    v_free(cmd);
  }
  // With the flag off nothing at all is appended, not even a mode switch.
  link_with_morva_support_library_flag = 0;
  argvect cmd = command({});
  add_libtolm_library(cmd, 0);
  EXPECT_EQ(added(cmd, 0), Strings{});
  v_free(cmd);
}

TEST_F(LibraryTables, SystemAndStaticRules) {
  // The four calls share one command, and each sees the mode left by the one before: -lm turns it
  // dynamic, -lgcc turns it static, -lgcc_eh finds it static and adds no switch, and -lgcc_s turns
  // it dynamic again.
  argvect cmd = command({"-Bstatic"});
  add_system_library(cmd, "-lm");
  add_static_library(cmd, "-lgcc");
  add_static_library(cmd, "-lgcc_eh");
  add_libgcc_s_library(cmd);
  EXPECT_EQ(added(cmd, 1),
            (Strings{"-Bdynamic", "-lm", "-Bstatic", "-lgcc", "-lgcc_eh", "-Bdynamic", "-lgcc_s"}));
  v_free(cmd);
  // Under "-static" a system library keeps the static mode; with gcc
  // linking, GCC's shared support library is gcc's own business.
  OPT_static_flag = 1;
  OPT_use_ld_flag = 0;
  cmd = command({"-static"});
  add_system_library(cmd, "-lc");
  add_libgcc_s_library(cmd);
  // A single word is expected from two calls: the system library adds no switch and the GCC
  // support library adds nothing.
  EXPECT_EQ(added(cmd, 1), (Strings{"-lc"}));
  v_free(cmd);
  // A "-static" link kept dynamic for the run-time libraries runs under
  // the dynamic linker: its system libraries go back to the shared forms.
  link_openmp_kelvane_libs_dynamic_flag = 1;
  // ld is called directly here while OPT_static_flag is still 1 from the step above, so it is the
  // dynamic flag that brings "-Bdynamic" back.
  OPT_use_ld_flag = 1;
  cmd = command({"-Bstatic"});
  add_system_library(cmd, "-lc");
  EXPECT_EQ(added(cmd, 1), (Strings{"-Bdynamic", "-lc"}));
  v_free(cmd);
  // gcc given "-static" makes a wholly static program whatever the rest.
  OPT_use_ld_flag = 0;
  // The mode is spelled in two words here, so the added words are counted from 2 and not 1.
  cmd = command({"-Xlinker", "-Bstatic"});
  add_system_library(cmd, "-lc");
  // The dynamic flag is still set, yet no "-Bdynamic" appears, because gcc and not ld does the
  // linking.
  EXPECT_EQ(added(cmd, 2), (Strings{"-lc"}));
  v_free(cmd);
  // Put back because this is a global that would otherwise change the system-library rule for
  // whatever runs next.
  link_openmp_kelvane_libs_dynamic_flag = 0;
}

TEST_F(LibraryTables, EachMathMarkerBecomesDirectoryAndLibraryInPlace) {
  // The path is a global that this test replaces, so the old pointer is kept and put back at the
  // end; the checks are EXPECT and not ASSERT, so a failed comparison still reaches that line.
  const char *saved = link_unix_morva_lib_path;
  link_unix_morva_lib_path = "/opt/m/lib";
  // The marker has no leading dash and is only a placeholder for two words. With two markers the
  // command grows from six items to eight, while the words around them keep their order.
  argvect cmd = command({"a.o", "lzorm_added", "-lm", "b.o", "lzorm_added", "-lm"});
  fixup_added_library_tags(cmd);
  EXPECT_EQ(added(cmd, 0), (Strings{"a.o", "-L/opt/m/lib", "-lzorm", "-lm", "b.o", "-L/opt/m/lib",
                                    "-lzorm", "-lm"}));
  v_free(cmd);
  OPT_link_morva_libs_val = morva_libs::static_libs;
  cmd = command({"lzorm_added", "-lm"});
  fixup_added_library_tags(cmd);
  // The "-Bstatic" for the math library is undone right after it; without the "-Bdynamic" the
  // following -lm would be searched for in its static form too.
  EXPECT_EQ(added(cmd, 0), (Strings{"-L/opt/m/lib", "-Bstatic", "-lzorm", "-Bdynamic", "-lm"}));
  v_free(cmd);
  link_unix_morva_lib_path = saved;
}

TEST_F(LibraryTables, KindTablesNameTheLinuxSupportAndMathLibraries) {
  EXPECT_STREQ(libc_type_be_opts[3], "STATIC_MULTITHREAD");
  EXPECT_STREQ(libc_type_cfe_defs[3], "-D_MT");
  EXPECT_STREQ(libm_type_link_opts[3], "-lm");
  // Kind 0 has a null entry instead of a word, so code that reads this table has to test for null
  // before using it.
  EXPECT_EQ(libm_type_link_opts[0], nullptr);
  EXPECT_STREQ(libm_type_nochk_link_name[2], "-lm");
  EXPECT_STREQ(libtolm_type_link_name[2], "-ltolm");
  // The same table entries are replaced by the other target's names: kind 2 changes from -lm to
  // libm.lib.
  set_library_tables_for_target(OS_TARGET_WIN32);
  EXPECT_STREQ(libm_type_nochk_link_name[2], "libm.lib");
  EXPECT_STREQ(libtolm_type_link_name[2], "libtolm.lib");
  // Has to come before the checks below, which expect Linux names, and it also keeps the Windows
  // names from reaching other tests.
  set_library_tables_for_target(OS_TARGET_LINUX);
  EXPECT_STREQ(libserk_library_array[1]->link_option, "-ldorvan");
  EXPECT_STREQ(libserkstubs_library_array[1]->link_option, "-lompstub");
  EXPECT_STREQ(libserkprof_library_array[2]->link_option, "-lserkprof5");
}

}  // namespace
