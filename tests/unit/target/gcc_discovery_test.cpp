/*
 * Runs GCC discovery against a scripted gcc and g++ placed first on PATH, and checks the globals,
 * the stored specs, the messages and the questions it leaves behind. The fixture's SetUp clears
 * the inputs and builds a scratch tree shaped like a GCC installation; a test then changes a few
 * settings and calls discover(), which names the tools, asks the drivers and passes the result on
 * to the step that fixes the globals. Many tests call SetUp again for a second run, so settings
 * must be made after it. Runs expected to end the process go through EXPECT_EXIT, in a child whose
 * changes do not reach the test. The last two tests need no tree and only set globals.
 */
#include "driver/target/gcc_discovery.h"
#include "driver/target/gcc_facts.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "driver/base/globals.h"
#include "driver/target/cfg_store.h"
#include "driver/target/install_layout.h"
#include "files/scratch_dirs.h"
#include "options/options_test_support.h"
#include "target/fake_gnu_driver.h"

namespace {

// Emptied before each run, because discovery writes its findings back into the store and a spec
// that already has a value wins over what is found: a gcc_version left by one run would be taken
// as given by the next.
const char *const kSpecs[] = {"platform",    "qnx_host",         "qnx_target",  "morva_root",
                              "exec_prefix", "exec_path",        "cfe_defines", "cfe_proc_defines",
                              "target_root", "target_include",   "target_lib",  "gcc_install",
                              "gcc_version", "gcc_target_alias", "gcc_prefix",  "gxx_include"};
// Unset before each run, so that neither the environment the tests are started in nor an earlier
// row steers discovery. SetUp then sets the three FAKE_ answers anew.
const char *const kVariables[] = {"GCCROOT",
                                  "GXX_ROOT",
                                  "GXX_INCLUDE",
                                  "GCC_EXEC_PREFIX",
                                  "MA32ROOT",
                                  "DEPENDENCIES_OUTPUT",
                                  "SUNPRO_DEPENDENCIES",
                                  "QNX_HOST",
                                  "QNX_TARGET",
                                  "FAKE_LIBGCC",
                                  "FAKE_INSTALL",
                                  "FAKE_GXXINC"};

// Makes a null pointer comparable, since a std::string may not be built from one. An empty text
// stays empty and so differs from null.
std::string text_or_none(const char *text) { return text != nullptr ? text : "(none)"; }

class GccDiscoveryTest : public testing::Test {
 protected:
  void SetUp() override {
    for (const char *var : kVariables) unsetenv(var);
    start_linux_run();
    init_arch_specific_options();
    cfg_init(options, options_max);
    for (const char *spec : kSpecs) cfg_add_spec_value(spec, nullptr);
    // These hold results of discovery; a value left from an earlier run could satisfy an
    // expectation that the present run did not meet.
    for (const char **g :
         {&dev_usr_root_dir, &dev_usr_bin_dir, &link_unix_gcc_lib_path, &cxx_gcc_version,
          &cxx_gcc_configuration, &cxx_gcc_prefix, &cxx_gcc_include_files_root, &target_root})
      *g = nullptr;
    user_set_gcc_name_flag = user_set_gxx_name_flag = user_set_gnu_cpp_libs_flag = 0;
    cxx_compilation_flag = 0;
    be_lang_target = 2;
    OPT_use_gcc_name = "gcc";
    OPT_use_gxx_name = "g++";
    driver_dir_name = "/opt/t/bin";
    link_unix_morva_lib_path = "/opt/t/lib";
    cfe_def_include_dir = cfe_def_cxx_include_dir = "/usr/include";
    cfe_def_local_include_dir = "/usr/local/include";
    link_unix_objs_dir_name = "/usr/lib64";

    root_ = scratch_dir();
    // The install directory has the form PREFIX/lib/gcc/ALIAS/VERSION and the headers are in
    // PREFIX/include/c++/VERSION, with PREFIX being usr under the scratch directory. Discovery
    // finds the second by taking the first apart, so the two must agree on 12.2.0.
    for (const char *dir : {"/bin", "/libgcc", "/usr/lib/gcc/x86_64-test-linux/12.2.0",
                            "/usr/include/c++/12.2.0", "/gxxinc"})
      std::filesystem::create_directories(root_ + dir);
    // Both names get the same script; it logs the name it was called by, which is how the log
    // tells gcc from g++.
    for (const char *tool : {"gcc", "g++"})
      write_file(root_ + "/bin/" + tool, kFakeGnuDriver, 0755);
    install_ = root_ + "/usr/lib/gcc/x86_64-test-linux/12.2.0";
    // The scripted drivers come first, so they hide any installed gcc and g++.
    setenv("PATH", (root_ + "/bin:/usr/bin:/bin").c_str(), 1);
    setenv("FAKE_LOG", (root_ + "/log").c_str(), 1);
    // A test unsets one of these three to make the driver leave that answer out.
    setenv("FAKE_LIBGCC", (root_ + "/libgcc").c_str(), 1);
    setenv("FAKE_INSTALL", install_.c_str(), 1);
    setenv("FAKE_GXXINC", (root_ + "/gxxinc").c_str(), 1);
  }

  // The questions the scripted drivers were asked, in order.
  std::vector<std::string> asked() const {
    // When no driver has run there is no log, and the list is empty.
    std::ifstream log(root_ + "/log");
    std::vector<std::string> lines;
    for (std::string line; std::getline(log, line);) lines.push_back(line);
    return lines;
  }

  // The questions sorted: those started together end in any order.
  std::vector<std::string> asked_in_any_order() const {
    std::vector<std::string> lines = asked();
    std::sort(lines.begin(), lines.end());
    return lines;
  }

  // Runs discovery; returns what it printed on standard error.
  static std::string discover() {
    // The results themselves are left in the globals and the spec store, where the caller checks
    // them.
    testing::internal::CaptureStderr();
    target_fix_options_and_globals_first(target_name_tools_and_ask_gcc());
    return testing::internal::GetCapturedStderr();
  }

  scoped_env path_{"PATH", nullptr};
  std::string root_, install_;
};

TEST_F(GccDiscoveryTest, FromTheGnuDriver) {
  EXPECT_EQ(discover(), "");
  EXPECT_EQ(text_or_none(cxx_gcc_version), "12.2.0");
  EXPECT_EQ(text_or_none(cxx_gcc_configuration), "x86_64-test-linux");
  // Taken from the install directory by its path alone: without /lib/gcc/x86_64-test-linux/12.2.0
  // at its end, usr under the scratch directory remains.
  EXPECT_EQ(text_or_none(cxx_gcc_prefix), root_ + "/usr");
  EXPECT_EQ(text_or_none(cxx_gcc_include_files_root), root_ + "/usr/include/c++/12.2.0");
  // The install directory reported by the driver serves as GCC's library
  // directory unless "-use-install-dir" was turned off.
  EXPECT_EQ(text_or_none(link_unix_gcc_lib_path), install_);
  EXPECT_EQ(text_or_none(cfe_def_install_include_dir), install_ + "/include");
  EXPECT_EQ(text_or_none(cfe_def_developer_include_dir), "(none)");
  EXPECT_EQ(OPT_use_cxx_lib_val, cxx_lib::gnu);
  // Each question once, both started together, so in either order; g++ is
  // not asked while the versioned headers exist.
  EXPECT_EQ(asked_in_any_order(),
            (std::vector<std::string>{"gcc --print-libgcc-file-name", "gcc --print-search-dirs"}));
  // The pieces are written back into the store of installation facts.
  EXPECT_EQ(text_or_none(cfg_get_spec_value("gcc_install")), install_);
  EXPECT_EQ(text_or_none(cfg_get_spec_value("gcc_version")), "12.2.0");
  EXPECT_EQ(text_or_none(cfg_get_spec_value("gcc_target_alias")), "x86_64-test-linux");
  EXPECT_EQ(text_or_none(cfg_get_spec_value("gcc_prefix")), root_ + "/usr");
  // With no MA32ROOT set, this is the parent of the bin and lib directories that SetUp names under
  // /opt/t.
  EXPECT_EQ(text_or_none(cfg_get_spec_value("morva_root")), "/opt/t");
  EXPECT_EQ(get_gcc_version_value(), 430);
}

// A C++ library set not chosen yet becomes GNU's once a version is known,
// headers or not.
TEST_F(GccDiscoveryTest, CxxLibrarySetNotChosen) {
  for (bool headers : {true, false}) {
    SetUp();
    if (!headers) std::filesystem::remove_all(root_ + "/usr/include/c++");
    // Without this the second pass would still get a header directory from g++ -v, and would not
    // be a case without headers.
    unsetenv("FAKE_GXXINC");
    OPT_use_cxx_lib_val = cxx_lib::not_chosen;
    EXPECT_EQ(discover(), "") << headers;
    EXPECT_EQ(OPT_use_cxx_lib_val, cxx_lib::gnu) << headers;
  }
}

// With the setting off, the library directory is the one that holds the libgcc.a named by gcc, and
// the developer include directory, null in the default run, is placed below it.
TEST_F(GccDiscoveryTest, InstallDirectoryTurnedOff) {
  OPT_use_install_dir_flag3 = 0;
  EXPECT_EQ(discover(), "");
  EXPECT_EQ(text_or_none(link_unix_gcc_lib_path), root_ + "/libgcc");
  EXPECT_EQ(text_or_none(cfe_def_developer_include_dir), root_ + "/libgcc/include");
}

// GXX_ROOT: no driver is asked for the install directory, but still for
// libgcc; without versioned headers g++ reports its own.
TEST_F(GccDiscoveryTest, FromGxxRoot) {
  // Nothing needs to exist at this path: version, alias and prefix are read from its text, here
  // 3.4.6, i686-pc-linux-gnu and /opt/gcc.
  scoped_env gxx_root("GXX_ROOT", "/opt/gcc/lib/gcc/i686-pc-linux-gnu/3.4.6");
  EXPECT_EQ(discover(), "");
  EXPECT_EQ(text_or_none(cxx_gcc_version), "3.4.6");
  EXPECT_EQ(text_or_none(cxx_gcc_configuration), "i686-pc-linux-gnu");
  EXPECT_EQ(text_or_none(cxx_gcc_prefix), "/opt/gcc");
  EXPECT_EQ(text_or_none(link_unix_gcc_lib_path), root_ + "/libgcc");
  // No /opt/gcc/include/c++/3.4.6 is expected on the machine, so the directory comes from the
  // --with-gxx-include-dir that g++ -v prints.
  EXPECT_EQ(text_or_none(cxx_gcc_include_files_root), root_ + "/gxxinc");
  // The order is fixed here, unlike in the default run, because g++ is asked only after the
  // versioned headers prove to be missing.
  EXPECT_EQ(asked(), (std::vector<std::string>{"gcc --print-libgcc-file-name", "g++ -v"}));
  EXPECT_EQ(get_gcc_version_value(), 346);
}

// Values from outside are stored literally; specs given win over the pieces.
TEST_F(GccDiscoveryTest, SpecsAndLiteralValues) {
  // Each "%" here would be a syntax error that ends the run if the text were stored as a spec to
  // expand, as "%c" and "%y" are no directives.
  scoped_env gxx_root("GXX_ROOT", "/opt/g%cc/lib/gcc/x%y/5.1");
  scoped_env ma32root("MA32ROOT", "/m%root");
  // Both specs contradict what the path gives: 4.1.2 replaces its 5.1, in the version value 412 as
  // well, and the header directory is taken without a look for the versioned one.
  cfg_add_spec_value("gcc_version", "4.1.2");
  cfg_add_spec_value("gxx_include", "/given/headers");
  EXPECT_EQ(discover(), "");
  EXPECT_EQ(text_or_none(cfg_get_spec_value("gcc_install")), "/opt/g%cc/lib/gcc/x%y/5.1");
  EXPECT_EQ(text_or_none(cfg_get_spec_value("gcc_target_alias")), "x%y");
  EXPECT_EQ(text_or_none(cfg_get_spec_value("morva_root")), "/m%root");
  EXPECT_EQ(text_or_none(cxx_gcc_version), "4.1.2");
  EXPECT_EQ(text_or_none(cxx_gcc_include_files_root), "/given/headers");
  EXPECT_EQ(get_gcc_version_value(), 412);
}

// Missing C++ headers of the default set: two warnings and the compiler's
// own set; of a set the user chose: the run ends.
TEST_F(GccDiscoveryTest, MissingCxxHeaders) {
  // Closes both ways to the headers: the report of g++ and the versioned directory under the
  // prefix.
  unsetenv("FAKE_GXXINC");
  std::filesystem::remove_all(root_ + "/usr/include/c++");
  EXPECT_EQ(
      discover(),
      "tulvo: warning #10001: could not find directory in which the set of libstdc++ include files resides\n"
      "tulvo: warning #10047: reverting to Morva libraries and includes\n");
  EXPECT_EQ(OPT_use_cxx_lib_val, cxx_lib::morva);
  EXPECT_EQ(text_or_none(cxx_gcc_include_files_root), "(none)");

  // The same lack is an error once the user has asked for GNU's set, and the GCC version setting
  // picks the message. The messages are regular expressions, hence the escaped plus signs.
  struct row {
    int32_t gcc_version;
    const char *message;
  } rows[] = {
      {0,
       "^tulvo: error #10149: option '-cxxlib-gcc' not supported with the current installed GCC\n$"},
      {400,
       "^tulvo: error #10001: could not find directory in which the set of libstdc\\+\\+ include files "
       "resides\n$"},
  };
  for (const row &r : rows) {
    // Set again because the run above turned the choice to the compiler's own set. SetUp is not
    // called in this loop, so the headers are still missing.
    OPT_use_cxx_lib_val = cxx_lib::gnu;
    user_set_gnu_cpp_libs_flag = 1;
    OPT_gcc_version_val = r.gcc_version;
    EXPECT_EXIT(target_fix_options_and_globals_first(target_name_tools_and_ask_gcc()),
                testing::ExitedWithCode(1), r.message)
        << r.gcc_version;
  }
}

// Where a GNU driver cannot be found, the run ends naming where it looked.
TEST_F(GccDiscoveryTest, MissingGnuDriver) {
  const std::string missing = root_ + "/missing";
  // The directory exists but has no bin/gcc, so the rows fail on the driver and not on the
  // directory; a -dev-usr-root that does not exist gives only a warning, as the DevUsrRoot test
  // shows.
  std::filesystem::create_directories(missing);
  // The setters are plain function pointers, so their lambdas can capture nothing and get the
  // directory as an argument.
  struct row {
    const char *what;
    void (*set)(const char *dir);
    std::string message;
  } rows[] = {
      {"no install line", [](const char *) { unsetenv("FAKE_INSTALL"); },
       "^tulvo: error #10001: could not find directory in which g\\+\\+ resides\n$"},
      {"-cxxlib=", [](const char *dir) { OPT_gcc_root_name = dir; },
       "^tulvo: error #10282: file '" + missing +
           "/bin/gcc' not found, generated based on '-cxxlib=" + missing + "'\n$"},
      {"GCCROOT", [](const char *dir) { setenv("GCCROOT", dir, 1); },
       "^tulvo: error #10283: file '" + missing +
           "/bin/gcc' not found, generated based on \\$GCCROOT environment variable set to '" +
           missing + "'\n$"},
      {"-dev-usr-root", [](const char *dir) { OPT_dev_usr_root_name = dir; },
       "^tulvo: error #10290: file '" + missing +
           "/bin/gcc' not found, generated based on '-dev-usr-root " + missing + "'\n$"},
      {"an install directory without its pieces",
       [](const char *) { setenv("GXX_ROOT", "nowhere", 1); },
       "^tulvo: error #10001: could not find directory in which g\\+\\+ resides\n$"},
  };
  for (const row &r : rows) {
    // Undoes the option or variable that the row before has set; otherwise two causes would be in
    // force at once and the message could name the wrong one.
    SetUp();
    r.set(missing.c_str());
    EXPECT_EXIT(target_fix_options_and_globals_first(target_name_tools_and_ask_gcc()),
                testing::ExitedWithCode(1), r.message)
        << r.what;
    // SetUp would clear both for a next row, but after the last row nothing in this test would,
    // and later tests would inherit them.
    unsetenv("GCCROOT");
    unsetenv("GXX_ROOT");
  }
}

TEST_F(GccDiscoveryTest, DevUsrRoot) {
  OPT_dev_usr_root_name = "/no/such/root";
  EXPECT_EQ(
      discover(),
      "tulvo: warning #10291: '/no/such/root' '-dev-usr-root' directory not found; using default tools\n");
  // Even a root that is not used turns off the use of the reported install directory.
  EXPECT_EQ(OPT_use_install_dir_flag3, 0);

  SetUp();
  std::filesystem::create_directories(root_ + "/dev/bin");
  // This copy answers from the same FAKE_ variables, which is why the library directory below is
  // still the install directory of the scratch tree and not one under dev.
  write_file(root_ + "/dev/bin/gcc", kFakeGnuDriver, 0755);
  const std::string dev = root_ + "/dev";
  OPT_dev_usr_root_name = dev.c_str();
  // Set to 1 by hand, the setting is kept when the root is found.
  OPT_use_install_dir_flag3 = 1;
  EXPECT_EQ(discover(), "");
  EXPECT_EQ(text_or_none(dev_usr_root_dir), dev);
  EXPECT_EQ(text_or_none(dev_usr_bin_dir), dev + "/bin");
  EXPECT_EQ(OPT_use_install_dir_flag3, 1);
  EXPECT_EQ(text_or_none(link_unix_gcc_lib_path), install_);
}

// The first word of each dependency variable, which is all the variable keeps.
TEST_F(GccDiscoveryTest, DependencyOutput) {
  // DEPENDENCIES_OUTPUT wins when both variables are set, and only it turns on the nosys flag. An
  // empty or blank value names no file. In the first row "deps.d target" gives the file deps.d,
  // and the variable itself is cut down to that word.
  struct row {
    const char *deps, *sunpro;
    const char *file;
    uint8_t nosys;
    const char *deps_after;
  } rows[] = {
      {"deps.d target", nullptr, "deps.d", 1, "deps.d"},
      {"deps.d", "sun.d", "deps.d", 1, "deps.d"},
      {nullptr, "sun.d obj", "sun.d", 0, nullptr},
      {"", " ", "(none)", 0, ""},
  };
  for (const row &r : rows) {
    SetUp();
    // Made after SetUp, which unsets both variables.
    scoped_env deps("DEPENDENCIES_OUTPUT", r.deps), sunpro("SUNPRO_DEPENDENCIES", r.sunpro);
    discover();
    EXPECT_EQ(text_or_none(OPT_makefile_deps_file_name), r.file) << r.file;
    EXPECT_EQ(OPT_makefile_deps_nosys_flag, r.nosys) << r.file;
    // Only "(none)" begins with a parenthesis, so the compile flag must be 1 exactly in the rows
    // that name a file.
    EXPECT_EQ(OPT_makefile_deps_compile_flag, r.file[0] != '(' ? 1 : 0) << r.file;
    EXPECT_EQ(text_or_none(std::getenv("DEPENDENCIES_OUTPUT")), text_or_none(r.deps_after))
        << r.file;
  }
}

// GCC_EXEC_PREFIX places the assembler and GCC's own include directories.
TEST_F(GccDiscoveryTest, GccExecPrefix) {
  // The closing slash matters: the expected paths are the prefix with a name put straight after
  // it, as in exec/as.
  const std::string prefix = root_ + "/exec/";
  std::filesystem::create_directories(prefix);
  write_file(prefix + "as", "", 0755);
  scoped_env exec_prefix("GCC_EXEC_PREFIX", prefix.c_str());
  OPT_asm_name = "as";
  OPT_link_name = "ld";
  discover();
  EXPECT_EQ(text_or_none(OPT_asm_name), prefix + "as");
  EXPECT_EQ(text_or_none(OPT_link_name), "ld");
  // The version's own include directory comes first, then the alias's, reached by four steps up
  // from the version directory. The paths are compared as texts, with the ".." steps left in.
  EXPECT_EQ(items_of(OPT_include_dir_vector),
            (std::vector<std::string>{
                "-I" + prefix + "x86_64-test-linux/12.2.0/include",
                "-I" + prefix + "x86_64-test-linux/12.2.0/../../../../x86_64-test-linux/include"}));

  SetUp();
  OPT_asm_name = "as";
  // This flag keeps the assembler's name as it was but not the include directories from being
  // added. A count of 2 and not 4 also shows that SetUp emptied the list of the first run.
  OPT_gcc_prefix_flag = 1;
  // Needed although exec_prefix is still in scope, because the second SetUp has unset the
  // variable.
  scoped_env again("GCC_EXEC_PREFIX", prefix.c_str());
  discover();
  EXPECT_EQ(text_or_none(OPT_asm_name), "as");
  EXPECT_EQ(OPT_include_dir_vector.cnt, 2);
}

// The spec keys of the tools, macros and a target system.
TEST_F(GccDiscoveryTest, TargetSpecs) {
  // The prefix goes before bare tool names, so ld becomes cross-ld, while /abs/as has a directory
  // and stays as it is.
  cfg_add_spec_value("exec_prefix", "cross-");
  cfg_add_spec_value("exec_path", "/cross/bin");
  cfg_add_spec_value("cfe_defines", "-DX");
  cfg_add_spec_value("target_root", "/sys");
  OPT_link_name = "ld";
  OPT_asm_name = "/abs/as";
  gnu_preproc_default_name = "cpp";
  // Read before discovery, which adds the exec_path directory at the end of PATH.
  const std::string path_before = std::getenv("PATH");
  // Discovery asks the drivers by their prefixed names, so scripts must exist under those names
  // too.
  write_file(root_ + "/bin/cross-gcc", kFakeGnuDriver, 0755);
  write_file(root_ + "/bin/cross-g++", kFakeGnuDriver, 0755);
  EXPECT_EQ(discover(), "");
  EXPECT_STREQ(OPT_link_name, "cross-ld");
  EXPECT_STREQ(OPT_asm_name, "/abs/as");
  EXPECT_STREQ(OPT_use_gcc_name, "cross-gcc");
  EXPECT_STREQ(gnu_preproc_default_name, "cross-cpp");
  EXPECT_EQ(std::string(std::getenv("PATH")), path_before + ":/cross/bin");
  EXPECT_STREQ(cfe_def_defines, "-DX");
  for (int i : {1, 2, 3, 5}) EXPECT_STREQ(dialect_cfe_defs[i], "") << i;
  EXPECT_STREQ(target_root, "/sys");
  EXPECT_STREQ(cfe_def_include_dir, "/sys/usr/include");
  // The target root is put before the system include and library directories, but the local
  // include directory is dropped, not moved.
  EXPECT_EQ(cfe_def_local_include_dir, nullptr);
  EXPECT_STREQ(link_unix_objs_dir_name, "/sys/usr/lib64");
  EXPECT_STREQ(link_unix_lib_option, "-L/sys/usr/lib64");
  // Sorted, a question to cross-g++ would come before those to cross-gcc, as "+" sorts before "c";
  // finding this one first shows that cross-g++ was not asked.
  EXPECT_EQ(asked_in_any_order()[0], "cross-gcc --print-libgcc-file-name");

  SetUp();
  cfg_add_spec_value("target_include", "/inc");
  cfg_add_spec_value("target_lib", "/crt");
  cfg_add_spec_value("platform", "qnx");
  // The value from the environment keeps its "%" as it stands, while the spec set next is expanded
  // when read: "/qnx/%(platform)" with platform qnx gives /qnx/qnx.
  scoped_env qnx_host("QNX_HOST", "/qnx%host");
  cfg_add_spec_value("qnx_target", "/qnx/%(platform)");
  discover();
  EXPECT_STREQ(cfe_def_cxx_include_dir, "/inc");
  EXPECT_STREQ(link_unix_lib_option, "-L/crt");
  EXPECT_EQ(be_os_target, 5);
  EXPECT_EQ(text_or_none(cfg_get_spec_value("qnx_host")), "/qnx%host");
  EXPECT_EQ(text_or_none(cfg_get_spec_value("qnx_target")), "/qnx/qnx");
}

// Word size, data model and the link items.
TEST_F(GccDiscoveryTest, SizesAndLinkItems) {
  OPT_no_align_flag = 1;
  OPT_ilp_size_val = 5;
  // Only the item where a slash follows the word is rewritten, with the root /opt/t in its place:
  // "-LVREL2ROOT/lib" becomes "-L/opt/t/lib" and its type changes from library to option. The bare
  // item stays, and the order of the three is kept.
  v_add_member(objlibuv, "-LVREL2ROOT", MT_OPTION);
  v_add_member(objlibuv, "x.o", MT_OBJECT);
  v_add_member(objlibuv, "-LVREL2ROOT/lib", MT_LIBRARY);
  discover();
  EXPECT_EQ(OPT_no_align_flag, 0);
  EXPECT_STREQ(cfe_ptrdiff_define, "long long");
  EXPECT_STREQ(cfe_sizetype_define, "unsigned long long");
  EXPECT_EQ(items_of(objlibuv), (std::vector<std::string>{"-LVREL2ROOT", "x.o", "-L/opt/t/lib"}));
  EXPECT_EQ(objlibuv.types[1], MT_OBJECT);
  EXPECT_EQ(objlibuv.types[2], MT_OPTION);
  v_free(objlibuv);

  SetUp();
  OPT_drv_target_arch_val = word_size::bits_32;
  // The same setting that the 64-bit run above clears is kept for a 32-bit target.
  OPT_no_align_flag = 1;
  discover();
  EXPECT_EQ(OPT_no_align_flag, 1);
  // The /32 is added to the path without such a directory in the scratch tree.
  EXPECT_EQ(text_or_none(link_unix_gcc_lib_path), install_ + "/32");
}

TEST_F(GccDiscoveryTest, FortranWithCxxLibraries) {
  for (uint8_t given : {0, 1}) {
    SetUp();
    // Starts at 0, so that a 1 afterwards can come only from this run of discovery.
    cxx_link_flag = 0;
    OPT_fortran_use_cxx_flag = given;
    discover();
    EXPECT_EQ(cxx_link_flag, given);
  }
}

// The kind of compilation decides, g++ for C++ and gcc otherwise, unless the user named only the
// other driver. So a C++ compilation with only gcc given yields cc1, and with both given it yields
// cxx1 again.
TEST(GnuDriverName, Choice) {
  struct row {
    int cxx, gcc_given, gxx_given;
    const char *expected;
  } rows[] = {
      {0, 0, 0, "cc1"},  {0, 1, 0, "cc1"}, {0, 0, 1, "cxx1"}, {0, 1, 1, "cc1"},
      {1, 0, 0, "cxx1"}, {1, 1, 0, "cc1"}, {1, 0, 1, "cxx1"}, {1, 1, 1, "cxx1"},
  };
  OPT_use_gcc_name = "cc1";
  OPT_use_gxx_name = "cxx1";
  for (const row &r : rows) {
    cxx_compilation_flag = r.cxx;
    user_set_gcc_name_flag = r.gcc_given;
    user_set_gxx_name_flag = r.gxx_given;
    EXPECT_STREQ(choose_gnu_driver_name(), r.expected) << r.cxx << r.gcc_given << r.gxx_given;
  }
  // There is no fixture here to reset these globals, so the test clears them for those that
  // follow.
  cxx_compilation_flag = user_set_gcc_name_flag = user_set_gxx_name_flag = 0;
}

TEST(GccVersionValue, Table) {
  // The digits of 4.1.2 and 3.4.6 run together into 412 and 346. Versions 4.3.0, 4.4.1, 4.10.1, 5
  // and 12.2.0 all share 430, and 2.96, 3.1 and texts without a digit give 320.
  struct row {
    const char *version;
    int32_t expected;
  } rows[] = {
      {"4.1.2", 412}, {"3.4.6", 346}, {"4.3.0", 430},  {"4.4.1", 430}, {"4.10.1", 430},
      {"2.96", 320},  {"5", 430},     {"3.2", 320},    {"3.1", 320},   {"3.3 20030226", 430},
      {"", 320},      {"...", 320},   {"12.2.0", 430},
  };
  for (const row &r : rows) {
    cxx_gcc_version = r.version;
    EXPECT_EQ(get_gcc_version_value(), r.expected) << r.version;
  }
  // With no version text at all, the result is 320, the default set on the next line.
  cxx_gcc_version = nullptr;
  gcc_version_def_val = 320;
  EXPECT_EQ(get_gcc_version_value(), 320);
}

}  // namespace
