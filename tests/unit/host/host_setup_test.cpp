// The driver's location, its tools' directories and the host hooks.
#include <gtest/gtest.h>
#include <limits.h>

#include <cstring>
#include <string>

#include "driver/base/drvmsg.h"
#include "driver/base/globals.h"
#include "driver/base/strings_paths.h"
#include "driver/host/cpu_feature_word.h"
#include "driver/host/host_setup.h"
#include "driver/options/options.h"
#include "files/scratch_dirs.h"

namespace {

// Checks how the driver finds its own directory and its tools' directories, and how it decodes
// component words and the host's feature word. The functions under test take much of their input
// from driver globals and the environment, so a test sets those it depends on before the call. The
// directory tests build small trees under a scratch directory and compare the paths found there.
// real() resolves symbolic links in the expected paths, so that a scratch directory which itself
// lies behind a link still compares equal; a path that cannot be resolved gives an empty string.
// Failures that end the run are checked in child processes.
std::string real(const std::string &path) {
  char buf[PATH_MAX];
  return realpath(path.c_str(), buf) != nullptr ? buf : "";
}

}  // namespace

TEST(HostProgDir, AbsoluteArgumentGivesItsDirectory) {
  EXPECT_STREQ(host_prog_dir("/opt/x/bin/tulvo"), "/opt/x/bin");
  // The result is the text before the last slash, so a program in the root directory gives an
  // empty string and not "/".
  EXPECT_STREQ(host_prog_dir("/tulvo"), "");
}

TEST(HostProgDir, RelativeArgumentIsMadeAbsolute) {
  std::string dir = scratch_dir();
  mkdir((dir + "/bin").c_str(), 0755);
  scoped_cwd cwd(dir);
  // The "." part must vanish: the result is the current directory itself, without a trailing "/.".
  EXPECT_EQ(std::string(host_prog_dir("./tulvo")), real(dir));
  EXPECT_EQ(std::string(host_prog_dir("bin/tulvo")), real(dir) + "/bin");
  // The ".." is folded away as well, so bin/../bin gives the same answer as bin.
  EXPECT_EQ(std::string(host_prog_dir("bin/../bin/tulvo")), real(dir) + "/bin");
}

TEST(HostProgDir, NameWithoutDirectoryIsLookedForOnPath) {
  std::string dir = scratch_dir();
  for (const char *d : {"/dirname", "/plain", "/exe", "/rel"}) mkdir((dir + d).c_str(), 0755);
  mkdir((dir + "/dirname/tulvo").c_str(), 0755);  // a directory is no program
  write_file(dir + "/plain/tulvo", "", 0644);     // nor is a file we cannot run
  write_file(dir + "/exe/tulvo", "", 0755);
  write_file(dir + "/rel/tulvo", "", 0755);
  {
    // Four entries precede the right one: an empty entry, a missing directory, one where tulvo is
    // a directory and one where it lacks execute permission. Getting /exe shows that the search
    // goes on past each of them.
    std::string path = ":" + dir + "/missing:" + dir + "/dirname:" + dir + "/plain:" + dir + "/exe";
    scoped_env env("PATH", path.c_str());
    EXPECT_EQ(std::string(host_prog_dir("tulvo")), dir + "/exe");
  }
  {
    scoped_cwd cwd(dir);
    // A relative PATH entry is taken from the current directory, and the result still has to come
    // back absolute.
    scoped_env env("PATH", "rel");
    EXPECT_EQ(std::string(host_prog_dir("tulvo")), real(dir + "/rel"));
  }
}

TEST(HostProgDirDeathTest, NoDirectoryEndsTheRun) {
  prog_name = "tulvo";
  scoped_env env("PATH", nullptr);
  // EXPECT_EXIT runs the call in a child process, so the exit with status 1 does not end the test
  // program; the text is matched against the child's stderr.
  EXPECT_EXIT(host_prog_dir("tulvo"), testing::ExitedWithCode(1),
              "could not find directory in which tulvo resides");
}

// Gives each test a directory real/ holding six empty executable tools, and an empty link/ in
// which a test can place a symbolic link to the driver.
class ToolDirs : public testing::Test {
 protected:
  void SetUp() override {
    prog_name = "tulvo";
    init_host();
    // Cleared after init_host, so that whatever it or an earlier test left cannot pass for a
    // directory found by set_tool_dirs.
    ppfe_dir_name = asm_dir_name = nullptr;
    OPT_asm_name = "as";
    root = scratch_dir();
    mkdir((root + "/real").c_str(), 0755);
    mkdir((root + "/link").c_str(), 0755);
    for (const char *tool : {"tulvo", "brenn", "svbrenn", "cardo", "as", "tamsel"})
      write_file(root + "/real/" + tool, "", 0755);
  }
  std::string root;
};

TEST_F(ToolDirs, ToolsBesideTheDriverArePlaced) {
  driver_dir_name = drv_strdup((root + "/real").c_str());
  set_tool_dirs(OPT_asm_name);
  for (const char *dir : {be_dir_name, sv_dir_name, ppfe_dir_name, asm_dir_name, prof_dir_name})
    EXPECT_STREQ(dir, driver_dir_name);
}

TEST_F(ToolDirs, ASymbolicLinkLeadsToTheRealDirectory) {
  ASSERT_EQ(symlink((root + "/real/tulvo").c_str(), (root + "/link/tulvo").c_str()), 0);
  driver_dir_name = drv_strdup((root + "/link").c_str());
  // A directory that is already set must survive the search; the check on sv_dir_name below shows
  // that the others are still filled in.
  be_dir_name = "/set/by/option";
  set_tool_dirs(OPT_asm_name);
  EXPECT_STREQ(be_dir_name, "/set/by/option");
  // link/ holds nothing but the link to the driver, so svbrenn can be found only by following that
  // link to real/.
  EXPECT_EQ(std::string(sv_dir_name), root + "/real");
}

TEST_F(ToolDirs, ARelativeLinkIsReadFromTheLinksDirectory) {
  ASSERT_EQ(symlink("../real/tulvo", (root + "/link/tulvo").c_str()), 0);
  driver_dir_name = drv_strdup((root + "/link").c_str());
  // From "/", a link target wrongly read against the current directory would point to /real, which
  // is not the scratch tree.
  scoped_cwd cwd("/");
  set_tool_dirs(OPT_asm_name);
  ASSERT_NE(be_dir_name, nullptr);
  // The link's text is joined to the directory that holds the link and is not tidied up, hence the
  // "/../" left in the expected path.
  EXPECT_EQ(std::string(be_dir_name), root + "/link/../real");
}

TEST_F(ToolDirs, UsePathKeepsTheCompilerProperOnPath) {
  driver_dir_name = drv_strdup((root + "/real").c_str());
  // With this variable in the environment be_dir_name and sv_dir_name stay null although both
  // tools lie beside the driver; the other two directories are still filled.
  scoped_env env("QC_USE_PATH", "");
  set_tool_dirs(OPT_asm_name);
  EXPECT_EQ(be_dir_name, nullptr);
  EXPECT_EQ(sv_dir_name, nullptr);
  EXPECT_STREQ(ppfe_dir_name, driver_dir_name);
  EXPECT_STREQ(asm_dir_name, driver_dir_name);
}

// The word before the comma picks the code and the text after it is handed back. The match is on
// the whole word and is case sensitive: "cppx" and "CPP" give code 0, and so does "cpp" with no
// comma.
TEST(ComponentRemainder, ToolWordsAndTheirCodes) {
  struct {
    const char *arg;
    char code;
    const char *rest;
  } cases[] = {
      {"cpp,-DX", 'p', "-DX"},  {"cardo,-DX", 'p', "-DX"}, {"f,-g", '2', "-g"},
      {"as,--32", 'a', "--32"}, {"gas,--32", 'A', "--32"}, {"ld,-x", 'l', "-x"},
      {"gld,-x", 'L', "-x"},    {"lib,/l", 'P', "/l"},     {"crt,/c", 'S', "/c"},
      {"prof,/p", 't', "/p"},   {"cxxinc,/i", 'H', "/i"},  {"lorrick,-q", 'b', "-q"},
      {"cppx,-DX", 0, nullptr}, {"CPP,-DX", 0, nullptr},   {"cpp", 0, nullptr},
  };
  for (const auto &c : cases) {
    // Starts as a character that no row expects, so a code of 0 proves that the function wrote it.
    char code = 'x';
    const char *rest = nullptr;
    get_component_remainder(c.arg, &code, &rest);
    EXPECT_EQ(code, c.code) << c.arg;
    if (c.rest != nullptr) {
      EXPECT_STREQ(rest, c.rest) << c.arg;
    } else {
      EXPECT_EQ(rest, nullptr) << c.arg;
    }
  }
}

TEST(HostCpuType, FeatureWordClasses) {
  // The classes rank by their own order, not by bit value: 0x4000 alone gives 512, but 0x6000,
  // which adds 0x2000, gives 256 just as 0x2000 does alone.
  struct {
    uint32_t word;
    int32_t code;
    uint8_t clears;
  } cases[] = {
      {0x8000, 1024, 0}, {0x2000, 256, 0}, {0x6000, 256, 0}, {0x4000, 512, 0},
      {0x1000, 128, 0},  {0x800, 32, 0},   {0x400, 0, 1},    {0x200, 64, 0},
      {0x80, 0, 1},      {0x2, 0, 1},      {0x1, 0, 0},
  };
  for (const auto &c : cases) {
    __morva_cpu_indicator = c.word;
    uint8_t clears = 0;
    EXPECT_EQ(host_cpu_type(clears), c.code) << std::hex << c.word;
    EXPECT_EQ(clears, c.clears) << std::hex << c.word;
  }
  // A zero word counts as not yet read: the call fills it from the real processor, which also
  // replaces the last value the loop forced in.
  __morva_cpu_indicator = 0;
  uint8_t clears = 0;
  host_cpu_type(clears);
  EXPECT_NE(__morva_cpu_indicator & CPU_CLASS_GENERIC, 0u);  // filled on first use
}

TEST(HostCpuType, ThisHostHasAtLeastSse2) {
  uint8_t advanced = 1, clears = 0;
  int32_t code = get_host_cpu_type(advanced, clears);
  // The answer depends on the machine running the test, so a set is accepted: 8, 32, or 64 and up.
  // A result of 0 or 16 fails.
  EXPECT_TRUE(code == 8 || code == 32 || code >= 64) << code;
}

TEST(HostHooks, AsmConfigReversesTheLowThreeBits) {
  argvect v;
  v_init(v);
  // Read as three bits, 1 is 001 and turns into 100, which is 4; 6 is 110 and turns into 011,
  // which is 3. 0 and 7 read the same both ways.
  for (int32_t setting : {1, 6, 0, 7}) host_add_be_asm_config_opt(v, setting);
  ASSERT_EQ(v.cnt, 4);
  EXPECT_STREQ(v.items[0], "-mP3OPT_emit_asm_debug_info=4");
  EXPECT_STREQ(v.items[1], "-mP3OPT_emit_asm_debug_info=3");
  EXPECT_STREQ(v.items[2], "-mP3OPT_emit_asm_debug_info=0");
  EXPECT_STREQ(v.items[3], "-mP3OPT_emit_asm_debug_info=7");
  EXPECT_EQ(v.types[0], MT_OPTION);
  v_free(v);
}

TEST(HostHooks, CxxDriverIsNamedByCpc) {
  prog_name = "tulvocpc";
  EXPECT_EQ(is_linux_cxx_driver(), 1);
  prog_name = "tulvo";
  EXPECT_EQ(is_linux_cxx_driver(), 0);
}

TEST(DirExists, TrailingSeparatorsAndNonDirectories) {
  std::string dir = scratch_dir();
  write_file(dir + "/file");
  // Trailing slashes are ignored, yet "/" alone must not shrink to nothing; a trailing backslash
  // counts as a separator too.
  EXPECT_EQ(dir_exists("/tmp///"), 1);
  EXPECT_EQ(dir_exists("/"), 1);
  EXPECT_EQ(dir_exists((dir + "\\").c_str()), 1);
  EXPECT_EQ(dir_exists((dir + "/file").c_str()), 0);
  EXPECT_EQ(dir_exists((dir + "/missing").c_str()), 0);
  // A null name is answered with 0, so callers may ask about a directory that was never set.
  EXPECT_EQ(dir_exists(nullptr), 0);
}

TEST(CheckDirExistsDeathTest, MissingDirectoryEndsTheRun) {
  prog_name = "tulvo";
  EXPECT_EXIT(check_dir_exists("/no/such/dir"), testing::ExitedWithCode(1),
              "directory '/no/such/dir' does not exist");
}
