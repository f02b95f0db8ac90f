// Temporary names, the private temporary directory and the removal list.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstring>
#include <string>

#include "driver/base/drvmsg.h"
#include "driver/base/globals.h"
#include "driver/base/strings_paths.h"
#include "driver/files/tempfiles.h"
#include "driver/run/run_settings.h"
#include "files/scratch_dirs.h"
#include "util/part_note.h"

namespace {

// These tests cover the choice of the default temporary directory, the names made inside the
// driver's private directory, and the clearing of both through the removal list. They work on the
// driver's own globals, such as prog_name, drv_temp_dir_name, rmv and the save and trace flags, so
// a test that changes a flag sets it back. Tests that need a new private directory call
// start_without_private_temp_dir first. That call frees rmv, so v_init comes after it and before
// names are added.
std::string dir_of(const std::string &path) { return path.substr(0, path.rfind('/')); }
// A path without a slash comes back whole, because npos + 1 wraps to 0.
std::string base_of(const std::string &path) { return path.substr(path.rfind('/') + 1); }

}  // namespace

// While no private directory exists yet. The message names the cause.
TEST(TempNameDeathTest, UnusableDirectoryIsAnInternalError) {
  start_without_private_temp_dir();
  prog_name = "tulvo";
  drv_temp_dir_name = "/no/such/dir";
  // The call ends the process, so gtest runs it in a child and matches its stderr against this
  // pattern. The parentheses are escaped because the pattern is a regular expression.
  EXPECT_EXIT(temp_name("arg"), testing::ExitedWithCode(1),
              "internal error: error generating temporary file name, check disk space and "
              "permissions: No such file or directory  \\(shared/driver/hostutil, line 849\\)");
  // The assignment above was made in the parent too, so it has to be undone for the tests that
  // follow.
  drv_temp_dir_name = nullptr;
}

// A variable's value is returned exactly as written, trailing slash included. The inner scopes
// matter: each scoped_env restores its variable on leaving, so one setting does not reach the next
// check.
TEST(DefaultTempDir, FirstAcceptableVariableAsSet) {
  std::string dir = scratch_dir();
  write_file(dir + "/file");
  std::string with_slash = dir + "/";
  {
    scoped_env tmp("TMP", with_slash.c_str());
    scoped_env tmpdir("TMPDIR", "/");
    EXPECT_EQ(std::string(get_default_temp_dir()), with_slash);
  }
  for (const char *rejected : {"", "/", "//", "/no/such/dir"}) {
    scoped_env tmp("TMP", rejected);
    // TMPDIR names a plain file, which is no directory, so whatever TMP holds the search must go
    // on to TEMP.
    scoped_env tmpdir("TMPDIR", (dir + "/file").c_str());
    scoped_env temp("TEMP", dir.c_str());
    EXPECT_EQ(std::string(get_default_temp_dir()), dir) << "TMP=" << rejected;
  }
  // The scratch root's SetUp points TMP and TMPDIR at itself, so they must be unset here to reach
  // the fallback.
  scoped_env tmp("TMP", nullptr);
  scoped_env tmpdir("TMPDIR", nullptr);
  scoped_env temp("TEMP", nullptr);
  EXPECT_STREQ(get_default_temp_dir(), "/tmp");
}

TEST(DefaultTempDir, DirectoryWeCannotWriteIsRejected) {
  if (geteuid() == 0) GTEST_SKIP() << "access rights do not bind the superuser";
  std::string dir = scratch_dir();
  // Mode 0500 lets the owner list and enter the directory but not create files in it.
  chmod(dir.c_str(), 0500);
  scoped_env tmp("TMP", dir.c_str());
  scoped_env tmpdir("TMPDIR", nullptr);
  scoped_env temp("TEMP", nullptr);
  EXPECT_STREQ(get_default_temp_dir(), "/tmp");
}

TEST(TempName, UniqueNamesInOnePrivateDirectory) {
  start_without_private_temp_dir();
  prog_name = "tulvo";
  std::string top = scratch_dir();
  // The global stays set after this test, so it gets a copy that outlives the local string.
  drv_temp_dir_name = drv_strdup(top.c_str());
  std::string a = temp_name("arg"), b = temp_name("arg");
  EXPECT_NE(a, b);
  EXPECT_EQ(dir_of(a), dir_of(b));
  // A name lies two levels below the top: <top>/<private directory>/<name>.
  EXPECT_EQ(dir_of(dir_of(a)), top);
  struct stat st;
  ASSERT_EQ(stat(dir_of(a).c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0700u);
  for (const std::string &name : {a, b}) {
    std::string base = base_of(name);
    // For "tulvo" and "arg" that makes 5 + 6 + 3 = 14 characters, the six in the middle keeping
    // the names apart.
    EXPECT_EQ(base.size(), std::strlen("tulvo") + 6 + 3) << base;
    EXPECT_EQ(base.rfind("tulvo", 0), 0u) << base;
    EXPECT_EQ(base.substr(base.size() - 3), "arg") << base;
    // temp_name gives out a name only; creating the file is left to the caller.
    EXPECT_FALSE(exists(name));
  }
}

// In a new process of its own (the threadsafe style runs the program
// again): the driver's name is fixed once it is first used, and the tests
// before this one have used it.
TEST(TempNameDeathTest, DottedDriverNameKeepsNamesApart) {
  const std::string style = testing::FLAGS_gtest_death_test_style;
  testing::FLAGS_gtest_death_test_style = "threadsafe";
  std::string top = scratch_dir();
  // Runs in the child alone, so its changes to the globals never reach the parent. The dot becomes
  // an underscore, and "tu_lvo" + 6 + "s" makes 13 characters.
  auto dotted_names = [&] {
    prog_name = "tu.lvo";
    drv_temp_dir_name = top.c_str();
    std::string a = temp_name("s"), b = temp_name("s");
    bool ok = a != b && base_of(a).find('.') == std::string::npos &&
              base_of(a).rfind("tu_lvo", 0) == 0 && base_of(a).size() == 6 + 6 + 1;
    // The exit code carries the verdict, since a failed expectation in the child would not be
    // counted by the parent.
    std::exit(ok ? 0 : 1);
  };
  EXPECT_EXIT(dotted_names(), testing::ExitedWithCode(0), "");
  testing::FLAGS_gtest_death_test_style = style;
}

TEST(TempNameDeathTest, OverlongNameIsAnAssertion) {
  prog_name = "tulvo";
  // The suffix is 4100 characters by itself, so the outcome does not hang on the length of the
  // directory's path.
  std::string suffix(4100, 's');
  EXPECT_EXIT(temp_name(suffix.c_str()), testing::ExitedWithCode(1),
              "Assertion failed \\(shared/driver/hostutil, line 884\\)");
}

TEST(RemoveFiles, EchoesAndRemovesThenDropsThePrivateDirectory) {
  start_without_private_temp_dir();
  v_init(rmv);
  std::string a = temp_name("o"), b = temp_name("s");
  write_file(a);
  write_file(b);
  rmv_add(a.c_str(), MT_FILE);
  rmv_add(b.c_str(), MT_FILE);
  // At this level the files are both echoed and removed. The echo follows the order in which the
  // names were added.
  drv_trace_level = 2;
  testing::internal::CaptureStderr();
  remove_files();
  std::string echoed = testing::internal::GetCapturedStderr();
  drv_trace_level = 0;
  EXPECT_EQ(echoed, "rm " + a + "\n\nrm " + b + "\n\n");
  EXPECT_FALSE(exists(a));
  EXPECT_FALSE(exists(b));
  // The private directory goes in the same call, once its files are gone.
  EXPECT_FALSE(exists(dir_of(a)));
  v_free(rmv);
}

TEST(RemoveFiles, HeldNamesTakeTheirPlaceWhenAddedAndGoSilentlyOtherwise) {
  start_without_private_temp_dir();
  v_init(rmv);
  std::string early = temp_name("q"), a = temp_name("o"), never = temp_name("n");
  for (const std::string &name : {early, a, never}) write_file(name);
  // Holding a name gives it no place in the order. "early" is held first but added after a, so it
  // is echoed second; "never" is not added at all, and is removed without an echo.
  rmv_hold(early.c_str());
  rmv_hold(never.c_str());
  rmv_add(a.c_str(), MT_FILE);
  rmv_add(early.c_str(), MT_FILE);  // its turn comes after a
  drv_trace_level = 2;
  testing::internal::CaptureStderr();
  remove_files();
  std::string echoed = testing::internal::GetCapturedStderr();
  drv_trace_level = 0;
  EXPECT_EQ(echoed, "rm " + a + "\n\nrm " + early + "\n\n");
  for (const std::string &name : {early, a, never}) EXPECT_FALSE(exists(name)) << name;
  EXPECT_FALSE(exists(dir_of(a)));
  v_free(rmv);
}

TEST(RemoveFiles, SavedTemporariesAreKept) {
  start_without_private_temp_dir();
  v_init(rmv);
  std::string a = temp_name("o");
  write_file(a);
  rmv_add(a.c_str(), MT_FILE);
  // With this flag set the listed files stay, and the trace says "keeping" in place of "rm".
  save_temp_files_flag = 1;
  drv_trace_level = 1;
  testing::internal::CaptureStderr();
  remove_files();
  std::string echoed = testing::internal::GetCapturedStderr();
  save_temp_files_flag = 0;
  drv_trace_level = 0;
  EXPECT_EQ(echoed, "keeping " + a + "\n\n");
  EXPECT_TRUE(exists(a));
  // With the flag cleared again, a second call removes what the first one kept, along with its
  // directory.
  remove_files();
  EXPECT_FALSE(exists(dir_of(a)));
  v_free(rmv);
}

TEST(ToolsTempDir, PrivateAndInsideThePrivateDirectory) {
  start_without_private_temp_dir();
  v_init(rmv);
  const std::string tools = tools_temp_dir();
  EXPECT_EQ(tools_temp_dir(), tools);  // made once
  EXPECT_EQ(base_of(tools), "tools");
  EXPECT_EQ(dir_of(tools), dir_of(temp_name("o")));
  struct stat st;
  ASSERT_EQ(stat(tools.c_str(), &st), 0);
  // The mask 07777 also takes in the set-id and sticky bits, so none of those may be set either.
  EXPECT_EQ(st.st_mode & 07777, 0700u);
  struct stat parent;
  ASSERT_EQ(stat(dir_of(tools).c_str(), &parent), 0);
  EXPECT_EQ(parent.st_mode & 07777, 0700u);
  // Nothing was added to rmv, yet the tools directory and its parent must both go.
  remove_files();
  EXPECT_FALSE(exists(dir_of(tools)));
  v_free(rmv);
}

TEST(RemoveFiles, TheToolsDirectoryGoesWholeAndTheNotedPartsFirst) {
  start_without_private_temp_dir();
  v_init(rmv);
  const std::string tools = tools_temp_dir();
  // What a stand-in killed with its keeper leaves: its scratch directory,
  // and a part beside the user's object, noted.
  ASSERT_EQ(mkdir((tools + "/brennAAAAAA").c_str(), 0700), 0);
  write_file(tools + "/brennAAAAAA/a.o", "whole");
  const std::string user_dir = scratch_dir();
  const std::string part = user_dir + "/.brennBBBBBB";
  write_file(part, "half");
  // The note records the part's device and inode as well as its path, so they are read from the
  // file just written.
  struct stat st;
  ASSERT_EQ(lstat(part.c_str(), &st), 0);
  ASSERT_FALSE(leave_part_note(tools, 1 << 30, 1, {part, true, st.st_dev, st.st_ino}).empty());
  // The name has the same shape as the part's but no note was left for it, so it must survive both
  // calls.
  write_file(user_dir + "/.brennCCCCCC", "the user's");
  save_temp_files_flag = 1;
  remove_files();
  save_temp_files_flag = 0;
  // Kept with the temporaries, but the part was never one.
  EXPECT_TRUE(exists(tools + "/brennAAAAAA/a.o"));
  EXPECT_FALSE(exists(part));
  remove_files();
  EXPECT_FALSE(exists(dir_of(tools)));
  EXPECT_TRUE(exists(user_dir + "/.brennCCCCCC"));
  v_free(rmv);
}
