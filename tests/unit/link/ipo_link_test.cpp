// Section ordering of an IPO link: the sort-section words, the layout script
// made from a scripted ld's "-verbose" text, and the tail of the link that
// stops an IPO run before linking.
#include <gtest/gtest.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "driver/base/globals.h"
#include "driver/base/strings_paths.h"
#include "driver/link/ipo_link.h"
#include "driver/link/link.h"
#include "driver/link/link_state.h"
#include "driver/run/run_settings.h"
#include "driver/target/cfg_store.h"
#include "driver/target/gcc_facts.h"
#include "driver/target/install_layout.h"
#include "files/scratch_dirs.h"
#include "options/options_test_support.h"

namespace {

using Strings = std::vector<std::string>;

// Checks the ordering of sections in an IPO link, from the layout script and the sort-section
// words to the early stop and the link list. A shell script plays the part of ld: it records its
// arguments, prints this text and exits with a chosen status, so the tests control both what the
// driver reads and whether ld succeeds. The text goes through the shell's printf, which turns each
// backslash-n into a line end; a percent sign in it would be read as a format. Results are judged
// by the words added to the command, the files left in the scratch directory and the exact stderr
// text.
const char *kLdScript = "GNU ld 2.40\\n"
                        "==================================================\\n"
                        "SECTIONS\\n"
                        "{\\n"
                        "  .text           :\\n"
                        "  {\\n"
                        "    *(.text)\\n"
                        "  }\\n"
                        "}\\n"
                        "==================================================\\n";

// A file that cannot be opened reads as "(missing)", so a test can check for absence with the same
// comparison it uses for contents.
std::string read_text(const std::string &path) {
  FILE *f = std::fopen(path.c_str(), "r");
  if (f == nullptr) return "(missing)";
  std::string text;
  for (int c; (c = std::fgetc(f)) != EOF;) text.push_back(static_cast<char>(c));
  std::fclose(f);
  return text;
}

// Runs each test inside its own scratch directory, since a kept layout script is written to the
// current directory under a fixed name.
class IpoLink : public testing::Test {
 protected:
  std::string dir, ld, fragment;

  void SetUp() override {
    init_globals();
    start_linux_run();
    drv_trace_level = 0;
    dir = scratch_dir();
    ASSERT_EQ(chdir(dir.c_str()), 0);
    // A scripted ld: records its words, prints the canned default script
    // and ends with the status in the file beside it (0 when none).
    ld = dir + "/ld";
    // The mode must include execute permission, because the driver starts this file as a program.
    write_file(ld,
               (std::string("#!/bin/sh\necho \"$@\" > \"$0.args\"\nprintf '") + kLdScript +
                "'\nexit $(cat \"$0.status\" 2>/dev/null || echo 0)\n")
                   .c_str(),
               0755);
    OPT_link_name = drv_strdup(ld.c_str());
    fragment = dir + "/order.script";
    write_file(fragment, "*(.text.hot)\n*(.text.cold)\n");
    ipo_link_script_file = drv_strdup(fragment.c_str());
    ipo_source_file_list = nullptr;
  }

  // A link command with the words the "-verbose" run keeps and those it drops.
  static argvect link_command() {
    argvect cmd{};
    v_add_member(cmd, "ld", MT_UNKNOWN);
    for (const char *w : {"crt1.o", "-dynamic-linker"}) v_add_member(cmd, w, MT_OPTION);
    // The loader's path has the library type, but it is the value of -dynamic-linker and has to
    // stay with that switch in the "-verbose" run.
    v_add_member(cmd, "/lib64/ld.so", MT_LIBRARY);
    for (const char *w : {"-m", "elf_x86_64", "-export-dynamic", "-shared", "--eh-frame-hdr",
                          "-Bstatic", "-L/x", "-lfoo", "-o", "out"})
      v_add_member(cmd, w, MT_OPTION);
    v_add_member(cmd, "x.o", MT_OBJECT);
    // A word that begins with a dash but is typed as an object; the recorded arguments show that
    // it is dropped like x.o.
    v_add_member(cmd, "-Wl-word", MT_OBJECT);
    return cmd;
  }

  // The banner and both separator lines are gone, and the fragment stands right after the opening
  // brace of .text. Coming before ld's own *(.text), its patterns are the first to claim their
  // sections.
  static const char *expected_script() {
    return "SECTIONS\n{\n  .text           :\n  {\n*(.text.hot)\n*(.text.cold)\n    *(.text)\n  }\n}\n";
  }
};

TEST_F(IpoLink, FinalLinkGetsAPrivateScriptMadeFromLdsOwn) {
  argvect cmd = link_command();
  int32_t before = cmd.cnt;
  // The last argument 1 asks for the final link: the script goes to a private path and one word
  // naming it is appended.
  EXPECT_EQ(generate_unix_link_script(cmd, cmd, 1), 1);
  ASSERT_EQ(cmd.cnt, before + 1);
  // The old count is the index of the first word added.
  std::string word = cmd.items[before];
  ASSERT_TRUE(word.starts_with("--script=")) << word;
  std::string script = word.substr(std::strlen("--script="));
  // The word must name the file by a longer path, not by the bare name that a kept script has in
  // the current directory.
  EXPECT_NE(script, "ipo_layout.script");
  EXPECT_TRUE(script.ends_with("ipo_layout.script")) << script;
  EXPECT_EQ(read_text(script), expected_script());
  // The script records "$@", which leaves out the program name. Objects, libraries, search paths,
  // -Bstatic and the output pair are gone, the switches that affect the choice of default script
  // remain, and -verbose comes last.
  EXPECT_EQ(read_text(ld + ".args"),
            "-dynamic-linker /lib64/ld.so -m elf_x86_64 -export-dynamic -shared --eh-frame-hdr "
            "-verbose\n");
  EXPECT_EQ(read_text(dir + "/ipo_layout.script"), "(missing)");
  v_free(cmd);
}

TEST_F(IpoLink, StopBeforeLinkKeepsTheScriptInTheCurrentDirectory) {
  argvect cmd = link_command();
  int32_t before = cmd.cnt;
  testing::internal::CaptureStderr();
  EXPECT_EQ(generate_unix_link_script(cmd, cmd, 0), 1);
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "IPO: generating ipo_layout.script\n");
  // Nothing is linked in this run, so the command stays as it was and the message tells the user
  // which file was made.
  EXPECT_EQ(cmd.cnt, before);
  EXPECT_EQ(read_text(dir + "/ipo_layout.script"), expected_script());
  v_free(cmd);
}

TEST_F(IpoLink, KeptScriptIsNeverWrittenThroughASymbolicLink) {
  write_file(dir + "/victim", "untouched\n");
  // The kept script's name is taken by a link to another file. Writing through it would overwrite
  // that file, so the call has to give up, warn and return 0.
  ASSERT_EQ(symlink((dir + "/victim").c_str(), (dir + "/ipo_layout.script").c_str()), 0);
  argvect cmd = link_command();
  testing::internal::CaptureStderr();
  EXPECT_EQ(generate_unix_link_script(cmd, cmd, 0), 0);
  EXPECT_EQ(testing::internal::GetCapturedStderr(),
            "tulvo: warning #10019: Unable to create linker script, IPO layout will be ignored\n");
  EXPECT_EQ(read_text(dir + "/victim"), "untouched\n");
  v_free(cmd);
}

TEST_F(IpoLink, NoFragmentOrAFailingLdGivesNoScriptSilently) {
  struct Case {
    const char *what;
    const char *fragment;
    const char *ld_status;
  } cases[] = {
      {"no fragment named", nullptr, "0"},
      {"fragment missing", "/nonexistent/order.script", "0"},
      {"ld fails", "", "1"},
  };
  for (const Case &c : cases) {
    // A null stays null and a named path is used as it is; the last row takes the fixture's own
    // good fragment, so there only ld's exit status can cause the failure.
    ipo_link_script_file = c.fragment == nullptr   ? nullptr
                           : c.fragment[0] != '\0' ? c.fragment
                                                   : drv_strdup(fragment.c_str());
    // The scripted ld reads its exit status from this file, which is rewritten for each row so
    // that no earlier status carries over.
    write_file(ld + ".status", c.ld_status);
    argvect cmd = link_command();
    int32_t before = cmd.cnt;
    testing::internal::CaptureStderr();
    EXPECT_EQ(generate_unix_link_script(cmd, cmd, 1), 0) << c.what;
    // Unlike the blocked output file in the previous test, these cases give no warning; the link
    // simply goes on without a layout.
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "") << c.what;
    EXPECT_EQ(cmd.cnt, before) << c.what;
    v_free(cmd);
  }
}

TEST_F(IpoLink, SortSectionOnlyWhenTheSourceListExists) {
  argvect cmd = link_command();
  int32_t before = cmd.cnt;
  EXPECT_EQ(add_sort_section_if_needed(cmd, 1), 0);  // no source list named
  ipo_source_file_list = "/nonexistent/sources.lst";
  // A list that is named but does not exist counts the same as no list.
  EXPECT_EQ(add_sort_section_if_needed(cmd, 1), 0);
  write_file(dir + "/sources.lst", "a.f90\n");
  ipo_source_file_list = drv_strdup((dir + "/sources.lst").c_str());
  // With 0 the call only answers whether the words are needed; with 1 it also appends them, which
  // is why the count moves by two only after the second call.
  EXPECT_EQ(add_sort_section_if_needed(cmd, 0), 1);
  EXPECT_EQ(cmd.cnt, before);
  EXPECT_EQ(add_sort_section_if_needed(cmd, 1), 1);
  ASSERT_EQ(cmd.cnt, before + 2);
  EXPECT_STREQ(cmd.items[before], "--sort-section");
  EXPECT_STREQ(cmd.items[before + 1], "name");
  v_free(cmd);
}

// The IPO tail of the link: "-ipo-c" and "-ipo-S" stop with status 0 after
// saying what to pass to the later link.
TEST_F(IpoLink, StopsBeforeLinkingWithTheWarningsOfItsOrdering) {
  OPT_exe_output_name = "prog";
  OPT_nofor_main_flag = 1;
  OPT_optim_ipo_phase_val = ipo_phase::objects;
  OPT_link_name = "/bin/true";
  linux_linker_version = "2.40";
  write_file(dir + "/sources.lst", "a.f90\n");
  ipo_source_file_list = drv_strdup((dir + "/sources.lst").c_str());
  // do_unix_link runs in a child process that inherits the settings made here, so the test carries
  // on after the exit. The closing $ lets nothing follow the last warning.
  EXPECT_EXIT(do_unix_link(), testing::ExitedWithCode(0),
              "tulvo: warning #10015: multi-file optimization .o file produced; no link\n"
              "tulvo: warning #10021: add \"--sort-section name\" to link/lib stage\n$");
  // An old ld: the script is made and kept.
  OPT_link_name = drv_strdup(ld.c_str());
  OPT_optim_ipo_phase_val = ipo_phase::assembly;
  // This version falls on the old side, so the ordering comes from a kept script and the advice
  // names --script instead of --sort-section.
  linux_linker_version = "2.15.92";
  EXPECT_EXIT(do_unix_link(), testing::ExitedWithCode(0),
              "IPO: generating ipo_layout.script\n"
              "tulvo: warning #10015: multi-file optimization .s file produced; no link\n"
              "tulvo: warning #10020: add \"--script=ipo_layout.script\" to link/lib stage\n$");
}

// The link list handed to the compiler proper: the ld form (with the target
// root first), gcc's own link line when it reports one, else the ld form
// with "-Xlinker" before each switch word.
TEST_F(IpoLink, LinkListFromLdFormOrFromGccsOwnLinkLine) {
  OPT_exe_output_name = "prog";
  OPT_nofor_main_flag = 1;
  OPT_link_type_val = link_type::call_shared;
  std::string gcc = dir + "/gcc";
  // Prints the contents of gcc.out, or nothing while that file does not exist, so a test sets
  // gcc's report by writing the file.
  write_file(gcc, "#!/bin/sh\ncat \"$0.out\" 2>/dev/null\n", 0755);
  OPT_use_gcc_name = drv_strdup(gcc.c_str());
  v_init(objlibuv);
  v_add_member(objlibuv, "x.o", MT_OBJECT);

  target_root = "/sysroot";
  argvect list{};
  // Neither 0 nor 1, so the check below proves that the call stored an answer.
  uint8_t from_gcc = 9;
  add_link_for_ipo(list, &from_gcc);
  EXPECT_EQ(from_gcc, 0);
  Strings items = items_of(list);
  ASSERT_GE(items.size(), 2u);
  EXPECT_EQ(Strings(items.begin(), items.begin() + 2), (Strings{"--sysroot", "/sysroot"}));
  // The same vector is filled again by the next call, so each list is freed before it is reused.
  v_free(list);
  // Cleared so that the last part can check that no --sysroot appears without a target root.
  target_root = nullptr;

  OPT_use_ld_flag = 0;
  // Two commands are reported, and only the collect2 line is the link. Its words are taken without
  // their quotes and without the program name, and the cc1 line is passed over.
  write_file(gcc + ".out",
             " \"/gcc/libexec/cc1\" \"-quiet\" \"x.c\"\n"
             " \"/gcc/libexec/collect2\" \"--eh-frame-hdr\" \"-m\" \"elf_x86_64\" \"x.o\"\n");
  from_gcc = 9;
  add_link_for_ipo(list, &from_gcc);
  EXPECT_EQ(from_gcc, 1);
  EXPECT_EQ(items_of(list), (Strings{"--eh-frame-hdr", "-m", "elf_x86_64", "x.o"}));
  v_free(list);

  // With an empty report there is no link line to take, so the list is built from the driver's own
  // ld form.
  write_file(gcc + ".out", "");
  from_gcc = 9;
  add_link_for_ipo(list, &from_gcc);
  EXPECT_EQ(from_gcc, 0);
  items = items_of(list);
  std::string joined;
  for (const std::string &w : items) joined += w + " ";
  // -Bdynamic is a word for ld and gets the -Xlinker prefix, while -o, its value and the object
  // are understood by gcc and stay bare.
  EXPECT_NE(joined.find("-Xlinker -Bdynamic -o prog x.o"), std::string::npos) << joined;
  EXPECT_NE(joined.find("-Xlinker -Bstatic -lqfport"), std::string::npos) << joined;
  EXPECT_EQ(joined.find("--sysroot"), std::string::npos) << joined;
  v_free(list);
}

}  // namespace
