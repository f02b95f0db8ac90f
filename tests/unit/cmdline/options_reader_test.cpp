// The command-line reader: the order of the words, the options file and
// configuration files, the macro-form options, the early effects, the record
// of the options for the compiler proper, and how inputs are filed.
#include <gtest/gtest.h>

#include "options/options_test_support.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "diag/diag_internal.h"
#include "diag/diag_test_support.h"
#include "driver/base/drvmsg.h"
#include "driver/base/globals.h"
#include "driver/cmdline/cmdline.h"
#include "driver/options/options.h"
#include "driver/target/target_cfg.h"

namespace {

using strings = std::vector<std::string>;

// Each test runs read_command_line on a made-up command line and checks the global lists, counters
// and option record it leaves. The fixture gives the driver a scratch directory with its own bin,
// where the options file is looked for, and resets the global state before each test. Within one
// test the option settings stay between reads unless init_options is called, while the files and
// environment variables it sets up also affect its later reads.
class Reader : public testing::Test {
 protected:
  void SetUp() override {
    dir_ = testing::TempDir() + "reader_" + std::to_string(getpid());
    ASSERT_EQ(std::system(("rm -rf '" + dir_ + "' && mkdir -p '" + dir_ + "/bin'").c_str()), 0);
    // Both variables redirect the search for options and configuration files. A value from the
    // caller's environment or from an earlier test would change the results.
    unsetenv("TULVOCFG");
    unsetenv("TEST_CONFIG_DIR");
    prog_name = "tulvo";
    bin_dir_ = dir_ + "/bin";
    // driver_dir_name only points into bin_dir_, which is therefore a member and must not change
    // while a test runs.
    driver_dir_name = bin_dir_.c_str();
    driver_warnings_level = 5;
    start_engine({});
    diag_output();
    diag_driver_output_file_string = nullptr;  // the reader's start-up writes to standard error
    diag_output_file_name = nullptr;
    free_global_vectors();
    init_globals();
    init_target(2);
    init_options();
  }
  void TearDown() override {
    // A test may have made the scratch directory the current one, so it is left before being
    // removed.
    EXPECT_EQ(chdir(testing::TempDir().c_str()), 0);
    EXPECT_EQ(std::system(("rm -rf '" + dir_ + "'").c_str()), 0);
  }

  void write(const std::string &path, const std::string &text) {
    std::ofstream(path, std::ios::binary) << text;
  }

  // Runs the reader over the words after the driver's name; returns what it
  // printed. The words stay alive: the reader borrows them.
  std::string read(const strings &words, int *status = nullptr) {
    argv_words_ = words;
    argv_words_.insert(argv_words_.begin(), "tulvo");
    // Assigning argv_words_ may have moved or freed the old strings, so the old pointers are
    // dropped and taken afresh.
    argv_.clear();
    for (std::string &w : argv_words_) argv_.push_back(w.data());
    argv_.push_back(nullptr);
    testing::internal::CaptureStderr();
    const int s = read_command_line(static_cast<int>(argv_words_.size()), argv_.data());
    if (status != nullptr) *status = s;
    return testing::internal::GetCapturedStderr();
  }

  // The same for a run that ends the driver.
  void read_exits(const strings &words, const std::string &message) {
    argv_words_ = words;
    argv_words_.insert(argv_words_.begin(), "tulvo");
    argv_.clear();
    for (std::string &w : argv_words_) argv_.push_back(w.data());
    argv_.push_back(nullptr);
    // The reader runs in a child process, so its changes to the globals do not reach this test,
    // which can go on afterwards. The message is a regular expression searched for in the child's
    // standard error, so it need not cover the whole line.
    EXPECT_EXIT(read_command_line(static_cast<int>(argv_words_.size()), argv_.data()),
                testing::ExitedWithCode(1), message);
  }

  std::string dir_;
  std::string bin_dir_;  // driver_dir_name for the test
  strings argv_words_;
  std::vector<char *> argv_;
};

TEST_F(Reader, FilesEveryInputByItsKind) {
  int status = 0;
  EXPECT_EQ(read({"a.f90", "b.o", "-c", "c.s", "libx.a", "d.def", "README", "e.def"}, &status), "");
  EXPECT_EQ(status, 1);
  // The seven inputs are all the words except "-c". The assembly file counts as a source but not
  // as one for the compiler proper, hence 2 and 1 below.
  EXPECT_EQ(number_of_files, 7);
  EXPECT_EQ(number_of_sources, 2);
  EXPECT_EQ(number_of_cmplr_sources, 1);
  EXPECT_EQ(items_of(sourcev), (strings{"a.f90", "c.s"}));
  EXPECT_EQ(sourcev.types[0], MT_FORTRAN_90_SOURCE);
  EXPECT_EQ(sourcev.links[0], 0);
  // A source's link is the index of its placeholder in objlibuv: "a.f90" has the "noname" at 0 and
  // "c.s" the one at 2, since "b.o" stands between them. This keeps the objects in command-line
  // order.
  EXPECT_EQ(sourcev.links[1], 2);
  EXPECT_EQ(items_of(objlibuv), (strings{"noname", "b.o", "noname", "libx.a", "README"}));
  const int32_t kinds[] = {MT_OBJECT, MT_OBJECT, MT_OBJECT, MT_LIBRARY, MT_OBJECT};
  // The low byte of a link is 1 for a placeholder and 0 for a file the user named.
  const int32_t marks[] = {1, 0, 1, 0, 0};
  for (int32_t i = 0; i < objlibuv.cnt; i++) {
    EXPECT_EQ(objlibuv.types[i], kinds[i]) << i;
    EXPECT_EQ(objlibuv.links[i] & 0xff, marks[i]) << i;
  }
  // Each definition file becomes a linker option, but only the first one's name is kept
  // separately.
  EXPECT_EQ(items_of(linkuv), (strings{"-def:d.def", "-def:e.def"}));
  EXPECT_STREQ(first_def_file_name, "d.def");
  EXPECT_EQ(OPT_phaselim_val, 12);
}

TEST_F(Reader, RecordsEveryOptionAsProcessed) {
  EXPECT_EQ(read({"-O2", "-o", "out", "a.f"}), "");
  EXPECT_STREQ(be_glob_options_string, "-O2 -o out");
  read({"-foo", "--help-me", "-isysroot", "d"});
  // Options that are unknown or unsupported are recorded too, along with a separate argument.
  // "--help-me" appears in the rewritten form the matcher left.
  EXPECT_STREQ(be_glob_options_string, "-foo -fhelp-me -isysroot d");
}

TEST_F(Reader, OptionsFileComesAfterTheIncludeWords) {
  write(dir_ + "/bin/tulvo.cfg", "# options\n-O2 -Icfg\n");
  EXPECT_EQ(read({"-O3", "-Icmd", "-I", "sep", "x.f"}),
            "tulvo: command line warning #10120: overriding '-O2' with '-O3'\n");
  // The include words of the command line go first, then the options file, then the rest. The
  // user's "-O3" thus follows the file's "-O2" and overrides it, which causes the warning above.
  EXPECT_STREQ(be_glob_options_string, "-Icmd -I sep -O2 -Icfg -O3");
  EXPECT_EQ(OPT_optim_spacetime_val, 5);

  read({"-no-cfg", "x.f"});
  EXPECT_STREQ(be_glob_options_string, "-no-cfg");
  read({"-no-cfg", "-cfg", "x.f"});
  // The later of "-no-cfg" and "-cfg" decides, so the file is read again and its words open the
  // record.
  EXPECT_EQ(std::string(be_glob_options_string).find("-O2"), 0u);

  write(dir_ + "/other.cfg", "-O1\n");
  setenv("TULVOCFG", (dir_ + "/other.cfg").c_str(), 1);
  read({"x.f"});
  EXPECT_STREQ(be_glob_options_string, "-O1");
  setenv("TULVOCFG", "", 1);  // empty: the driver's own options file
  read({"x.f"});
  EXPECT_STREQ(be_glob_options_string, "-O2 -Icfg");
}

TEST_F(Reader, ConfigurationFilesReplaceTheirWord) {
  ASSERT_EQ(std::system(("mkdir -p '" + dir_ + "/test_cfgs'").c_str()), 0);
  write(dir_ + "/test_cfgs/q1", "-O1 -c\n");
  // The separate and the attached form both expand where they stand, giving "-O1 -c" twice. The
  // name "q1" is used up by its option, so "a.f" is the only input counted.
  read({"-Qcfg", "q1", "a.f", "-Qcfgq1"});
  EXPECT_STREQ(be_glob_options_string, "-O1 -c -O1 -c");
  EXPECT_EQ(OPT_cfg_seen_flag, 1);
  EXPECT_EQ(number_of_files, 1);

  write(dir_ + "/q2", "-O3\n");
  // Without this variable the file was found in test_cfgs beside the driver's bin directory. With
  // it, the name is looked up directly in the given directory.
  setenv("TEST_CONFIG_DIR", dir_.c_str(), 1);
  read({"-Qcfgq2"});
  EXPECT_STREQ(be_glob_options_string, "-O3");
  // The options file's "-Qcfg" words are expanded; a response file's reach
  // the matcher as they stand.
  write(dir_ + "/bin/tulvo.cfg", "-Qcfgq2\n");
  write(dir_ + "/r.rsp", "-Qcfgq2\n");
  EXPECT_EQ(read({"@" + dir_ + "/r.rsp"}),
            "tulvo: command line warning #10006: ignoring unknown option '-Qcfgq2'\n");
  EXPECT_STREQ(be_glob_options_string, "-O3 -Qcfgq2");
  std::remove((dir_ + "/bin/tulvo.cfg").c_str());
  read_exits({"-Qcfg"}, "command line error: -Qcfg requires an argument\n");
  // TEST_CONFIG_DIR is still set, so the path in the message is the scratch directory itself.
  read_exits({"-Qcfgnone"},
             "command line error: unable to open argument file '" + dir_ + "/none'\n");
}

TEST_F(Reader, MacroFormOptionsGoLast) {
  // The text after "_opt_" becomes an option, and a final underscore becomes a dash: "_opt_vec_"
  // gives "-vec-". These options move behind "-c", though they were written before it. A bare
  // "-D_opt" adds nothing to the record.
  read({"-D_opt_O3", "-D", "_opt_vec_", "-c", "-D_opt", "x.f"});
  EXPECT_STREQ(be_glob_options_string, "-c -O3 -vec-");
  read({"-D", "-DX", "x.f"});
  EXPECT_STREQ(be_glob_options_string, "-D -DX");  // "-D" takes the next word as its macro
}

TEST_F(Reader, EarlyEffectsComeBeforeClassification) {
  read({"README", "-E"});
  // "-E" comes after the file and still makes it a source. Without that option README is filed
  // among the objects, as in the first test.
  EXPECT_EQ(items_of(sourcev), (strings{"README"}));
  EXPECT_EQ(sourcev.types[0], MT_C_SOURCE);
  EXPECT_EQ(OPT_phaselim_val, 3);

  init_options();
  read({"-EP", "a.f"});
  EXPECT_EQ(OPT_strip_line_dir_flag, 1);
  EXPECT_EQ(OPT_phaselim_val, 3);

  read_exits({"a.f", "-Kc++"}, "command line error: invalid argument for option '-K'\n");
}

TEST_F(Reader, WordsFromResponseFiles) {
  // The quotes keep "b c.f" one word. The carriage return after them has to be cut, or the name
  // would no longer end in ".f".
  write(dir_ + "/r.rsp", "-O1\r\n\"b c.f\"\r\n");
  // Since a file really named "@lit" exists, the word is an input and not a request to read "lit".
  write(dir_ + "/@lit", "");
  ASSERT_EQ(chdir(dir_.c_str()), 0);
  read({"@r.rsp", "@lit"});
  EXPECT_STREQ(be_glob_options_string, "-O1");
  EXPECT_EQ(items_of(sourcev), (strings{"b c.f"}));
  EXPECT_EQ(items_of(objlibuv), (strings{"noname", "@lit"}));
}

TEST_F(Reader, LineBreaksInOptionsAreRefused) {
  // The message shows the line break as a backslash and an "n". The four backslashes here are two
  // in the regular expression, which match that one.
  read_exits({"-DX=1\ny", "a.f"},
             "command line error: option '-DX=1\\\\ny' contains a line break\n");
  // A separate argument is checked as well, and the message names that word and not its option.
  read_exits({"-o", "a\nb"}, "command line error: option 'a\\\\nb' contains a line break\n");
  // Only the last carriage return of a word is a line end the reader cuts.
  read_exits({"-Ia\rb\r"}, "command line error: option '-Ia\\\\rb' contains a line break\n");
}

}  // namespace
