/*
 * Checks how the driver works out its install directories, system directories, type names,
 * predefined macros and default "-I" options. The code under test reads and writes global
 * variables, so a case sets inputs (environment, tree on disk, word size, driver and compiler
 * names), makes one call and compares the globals or the returned option list. The first four
 * tests call init_target_dirs_and_defines; the last two set its results by hand and call
 * target_add_cfe_def_include_dir_opts. Since globals outlive a case, table-driven tests run SetUp
 * again for each row before setting anything.
 */
#include "driver/target/install_layout.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "driver/base/globals.h"
#include "driver/target/cfg_store.h"
#include "driver/target/gcc_facts.h"
#include "files/scratch_dirs.h"
#include "options/options_test_support.h"

namespace {

// Building a std::string from a null pointer is undefined, so an unset global is turned into the
// "(none)" that the expected columns spell out.
std::string text_or_none(const char *text) { return text != nullptr ? text : "(none)"; }

// "@" in a case's text stands for its scratch tree.
std::string in_tree(const std::string &root, const char *text) {
  // Gives the same word as text_or_none, so a null expectation and an unset global compare equal.
  if (text == nullptr) return "(none)";
  std::string out;
  // With root "/tmp/x", "-L@/g/lib64" becomes "-L/tmp/x/g/lib64"; text without "@", such as
  // "/usr/lib64" or "(none)", comes through unchanged.
  for (const char *p = text; *p != '\0'; p++) out += *p == '@' ? root : std::string(1, *p);
  return out;
}

// The scoped_env members are built with the fixture and last for the whole test, while a row's own
// settings are built later and end with the row's iteration, so they nest inside these.
class InstallLayoutTest : public testing::Test {
 protected:
  // Runs once from the framework and again from the test bodies for each row, so it has to bring
  // the globals back to a starting state however often it is called.
  void SetUp() override {
    start_linux_run();
    cfg_init(options, options_max);
    // The null value means no override of the include path. DefaultIncludeOptions adds the same
    // name again after SetUp, and that later value has to win.
    cfg_add_spec_value("cfe_include_path", nullptr);
    // These directories are inputs as well as results: a value present before the call counts as
    // given by an option and is kept. Without the reset, "/usr/include" from one row would survive
    // into a GCCROOT row.
    cfe_def_include_dir = nullptr;
    cfe_def_cxx_include_dir = nullptr;
    link_unix_objs_dir_name = nullptr;
    link_unix_objs_dir_set_flag = 0;
    be_dir_name = nullptr;
    prof_dir_name = nullptr;
  }
  // Variables the layout reads, all unset unless a case sets them.
  scoped_env morva_root_{"MORVA_ROOT", nullptr}, vrel2root_{"VREL2ROOT", nullptr},
      ma32root_{"MA32ROOT", nullptr}, gccroot_{"GCCROOT", nullptr}, fpath_{"FPATH", nullptr};
};

// Makes each path under `root`: a name ending in "/" a directory, any other
// a file (its directories made too).
void make_tree(const std::string &root, const std::vector<const char *> &paths) {
  for (const char *p : paths) {
    std::string path = root + "/" + p;
    if (path.back() == '/') {
      std::filesystem::create_directories(path);
    } else {
      // Names in a tree may share parents, since create_directories accepts directories that
      // already exist. The parent has to be there before the file is written.
      std::filesystem::create_directories(std::filesystem::path(path).parent_path());
      write_file(path);
    }
  }
}

const std::vector<const char *> kPerArchTree = {"bin/morva64/brenn", "include/", "lib/morva64/"};

// A per-architecture layout needs its library directory: without "lib/morva64/" the same compiler
// path falls back to the flat layout, which has no common include directory and leaves be_dir_name
// null. For 64 bits the flat root is VREL2ROOT, then MA32ROOT, then the driver's parent: with "/v"
// and "/m" both set, "/v/include" results. MORVA_ROOT takes effect only if its tree has
// "include/", and then replaces be_name too.
TEST_F(InstallLayoutTest, Layouts) {
  struct env_setting {
    const char *name;
    const char *value;
  };
  struct row {
    const char *what;
    std::vector<const char *> tree;
    const char *be;  // the compiler proper as main joined it
    std::vector<env_setting> env;
    int32_t word_size;
    const char *include, *common, *lib, *be_after, *be_dir;
  } rows[] = {
      // clang-format off
      {"per-architecture", kPerArchTree, "@/bin/morva64/brenn", {}, word_size::bits_64,
       "@/include/morva64", "@/include", "@/lib/morva64", "@/bin/morva64/brenn", "@/bin/morva64"},
      {"32-bit per-architecture", {"bin/ma32/brenn", "include/", "lib/ma32/"}, "@/bin/ma32/brenn", {},
       word_size::bits_32, "@/include/ma32", "@/include", "@/lib/ma32", "@/bin/ma32/brenn", "@/bin/ma32"},
      {"no architecture library: flat under the driver's parent", {"bin/morva64/brenn", "include/"},
       "@/bin/morva64/brenn", {}, word_size::bits_64, "@/bin/include", "(none)", "@/bin/lib",
       "@/bin/morva64/brenn", "(none)"},
      {"flat from VREL2ROOT", {"bin/morva64/brenn"}, "@/bin/morva64/brenn",
       {{"VREL2ROOT", "/v"}, {"MA32ROOT", "/m"}}, word_size::bits_64, "/v/include", "(none)", "/v/lib",
       "@/bin/morva64/brenn", "(none)"},
      {"flat from MA32ROOT", {"bin/morva64/brenn"}, "@/bin/morva64/brenn", {{"MA32ROOT", "/m"}},
       word_size::bits_64, "/m/include", "(none)", "/m/lib", "@/bin/morva64/brenn", "(none)"},
      {"an empty VREL2ROOT skips MA32ROOT", {"bin/morva64/brenn"}, "@/bin/morva64/brenn",
       {{"VREL2ROOT", ""}, {"MA32ROOT", "/m"}}, word_size::bits_64, "@/bin/include", "(none)",
       "@/bin/lib", "@/bin/morva64/brenn", "(none)"},
      {"32-bit ignores VREL2ROOT; an empty MA32ROOT is unset", {"bin/ma32/brenn"}, "@/bin/ma32/brenn",
       {{"VREL2ROOT", "/v"}, {"MA32ROOT", ""}}, word_size::bits_32, "@/bin/include", "(none)",
       "@/bin/lib", "@/bin/ma32/brenn", "(none)"},
      {"MORVA_ROOT lacking include is rejected", {"other/bin/morva64/brenn", "other/lib/morva64/", "bin/brenn"},
       "@/bin/brenn", {{"MORVA_ROOT", "@/other"}}, word_size::bits_64, "@/bin/include", "(none)",
       "@/bin/lib", "@/bin/brenn", "(none)"},
      {"MORVA_ROOT moves the compiler proper",
       {"other/bin/morva64/brenn", "other/include/", "other/lib/morva64/", "bin/brenn"}, "@/bin/brenn",
       {{"MORVA_ROOT", "@/other"}}, word_size::bits_64, "@/other/include/morva64", "@/other/include",
       "@/other/lib/morva64", "@/other/bin/morva64/brenn", "@/other/bin/morva64"},
      {"a compiler proper found through PATH", {}, "brenn", {}, word_size::bits_64, "@/bin/include",
       "(none)", "@/bin/lib", "brenn", "(none)"},
      // clang-format on
  };
  for (const row &r : rows) {
    // Clears what the row before left; otherwise the be_dir_name of a per-architecture row could
    // stand where a flat row expects "(none)".
    SetUp();
    const std::string root = scratch_dir();
    make_tree(root, r.tree);
    std::vector<scoped_env> env;
    // With the room reserved, emplace_back never reallocates, so no scoped_env is moved and
    // destroyed while the row's settings are being made.
    env.reserve(r.env.size());
    for (const env_setting &e : r.env) env.emplace_back(e.name, in_tree(root, e.value).c_str());
    OPT_drv_target_arch_val = r.word_size;
    // The globals take only pointers into these two strings, so both must live until the row's
    // last check. The driver directory is the same for 32-bit rows: its parent, "@/bin", is what
    // gives "@/bin/include" in the flat rows.
    const std::string be = in_tree(root, r.be), driver_dir = root + "/bin/morva64";
    be_name = be.c_str();
    driver_dir_name = driver_dir.c_str();
    init_target_dirs_and_defines();
    EXPECT_EQ(text_or_none(morva_include_path), in_tree(root, r.include)) << r.what;
    EXPECT_EQ(text_or_none(morva_common_include_path), in_tree(root, r.common)) << r.what;
    EXPECT_EQ(text_or_none(link_unix_morva_lib_path), in_tree(root, r.lib)) << r.what;
    EXPECT_EQ(text_or_none(be_name), in_tree(root, r.be_after)) << r.what;
    EXPECT_EQ(text_or_none(be_dir_name), in_tree(root, r.be_dir)) << r.what;
    // The profiler directory is expected to follow be_dir_name, so both are checked against one
    // column.
    EXPECT_EQ(text_or_none(prof_dir_name), in_tree(root, r.be_dir)) << r.what;
    EXPECT_EQ(unix_link_with_values_X_flag, 0) << r.what;
  }
}

// Include directories follow GCCROOT without a look at the disk: "@/g/include" is expected though
// the tree holds only "g/lib64/". The object directory does depend on the disk: "lib64" for 64
// bits or "lib" for 32 must exist under GCCROOT, or the "/usr" one is used.
TEST_F(InstallLayoutTest, SystemDirectories) {
  struct row {
    const char *what;
    const char *gccroot;  // null: unset
    std::vector<const char *> tree;
    int32_t word_size;
    void (*options)();  // what the tool-location option gave
    const char *include, *cxx_include, *local_include, *objs, *lib_option;
  } rows[] = {
      // clang-format off
      {"no GCCROOT", nullptr, {}, word_size::bits_64, [] {}, "/usr/include", "/usr/include",
       "/usr/local/include", "/usr/lib64", "-L/usr/lib64"},
      {"no GCCROOT, 32-bit", nullptr, {}, word_size::bits_32, [] {}, "/usr/include", "/usr/include",
       "/usr/local/include", "/usr/lib", "-L/usr/lib"},
      {"GCCROOT with lib64", "@/g", {"g/lib64/"}, word_size::bits_64, [] {}, "@/g/include", "@/g/include",
       "@/g/local/include", "@/g/lib64", "-L@/g/lib64"},
      {"GCCROOT without lib64", "@/g", {"g/lib/"}, word_size::bits_64, [] {}, "@/g/include",
       "@/g/include", "@/g/local/include", "/usr/lib64", "-L/usr/lib64"},
      {"GCCROOT without lib, 32-bit", "@/g", {"g/lib64/"}, word_size::bits_32, [] {}, "@/g/include",
       "@/g/include", "@/g/local/include", "/usr/lib", "-L/usr/lib"},
      {"directories a tool-location option gave", nullptr, {}, word_size::bits_64,
       [] {
         link_unix_objs_dir_name = "/crt";
         link_unix_objs_dir_set_flag = 1;
         cfe_def_include_dir = "/cinc";
         cfe_def_cxx_include_dir = "/cxxinc";
       },
       "/cinc", "/cxxinc", "/usr/local/include", "/crt", "-L/crt"},
      // clang-format on
  };
  for (const row &r : rows) {
    SetUp();
    const std::string root = scratch_dir();
    make_tree(root, r.tree);
    // The temporary string made by in_tree lives until this declaration ends, so its pointer may
    // be used only during construction.
    scoped_env gccroot("GCCROOT",
                       r.gccroot != nullptr ? in_tree(root, r.gccroot).c_str() : nullptr);
    OPT_drv_target_arch_val = r.word_size;
    // Has to come after SetUp, which would wipe these values, and before the call that reads them.
    r.options();
    be_name = "brenn";
    driver_dir_name = "/opt/t/bin";
    init_target_dirs_and_defines();
    EXPECT_EQ(text_or_none(cfe_def_include_dir), in_tree(root, r.include)) << r.what;
    EXPECT_EQ(text_or_none(cfe_def_cxx_include_dir), in_tree(root, r.cxx_include)) << r.what;
    EXPECT_EQ(text_or_none(cfe_def_local_include_dir), in_tree(root, r.local_include)) << r.what;
    EXPECT_EQ(text_or_none(link_unix_objs_dir_name), in_tree(root, r.objs)) << r.what;
    EXPECT_EQ(text_or_none(link_unix_lib_option), in_tree(root, r.lib_option)) << r.what;
  }
}

// The dialect tables are checked at four indexes in two groups: 1 and 3 get only the macros with
// leading underscores, 2 and 5 also get "-Dunix -Dlinux" and, for 32 bits, "-Di386".
TEST_F(InstallLayoutTest, TypesAndMacros) {
  struct row {
    int32_t word_size;
    std::vector<std::string> types;  // ptrdiff, size, wchar, intmax, uintmax, wint, label prefix
    const char *defs_1, *defs_2, *proc_1, *proc_2;
  } rows[] = {
      // clang-format off
      {word_size::bits_64,
       {"long", "unsigned long", "int", "long int", "long unsigned int", "unsigned int", " "},
       "-D__unix__ -D__unix -D__linux__ -D__linux -D__gnu_linux__",
       "-D__unix__ -D__unix -D__linux__ -D__linux -D__gnu_linux__ -Dunix -Dlinux",
       "-D__x86_64 -D__x86_64__", "-D__x86_64 -D__x86_64__"},
      {word_size::bits_32,
       {"int", "unsigned", "long int", "long long int", "long long unsigned int", "unsigned int", " "},
       "-D__unix__ -D__unix -D__linux__ -D__linux -D__gnu_linux__",
       "-D__unix__ -D__unix -D__linux__ -D__linux -D__gnu_linux__ -Dunix -Dlinux", "-D__i386 -D__i386__",
       "-D__i386 -D__i386__ -Di386"},
      // clang-format on
  };
  for (const row &r : rows) {
    SetUp();
    OPT_drv_target_arch_val = r.word_size;
    be_name = "brenn";
    driver_dir_name = "/opt/t/bin";
    init_target_dirs_and_defines();
    // The order must match the row's types. The extra parentheses keep the commas of the braced
    // list from splitting it into several macro arguments.
    EXPECT_EQ(
        (std::vector<std::string>{cfe_ptrdiff_define, cfe_sizetype_define, cfe_wchartype_define,
                                  cfe_intmax_type_define, cfe_uintmax_type_define,
                                  cfe_winttype_define, cfe_user_label_prefix_define}),
        r.types)
        << r.word_size;
    for (int i : {1, 3}) {
      EXPECT_STREQ(dialect_cfe_defs[i], r.defs_1) << i;
      EXPECT_STREQ(dialect_cfe_proc_defs[i], r.proc_1) << i;
    }
    for (int i : {2, 5}) {
      EXPECT_STREQ(dialect_cfe_defs[i], r.defs_2) << i;
      EXPECT_STREQ(dialect_cfe_proc_defs[i], r.proc_2) << i;
    }
  }
}

// The Windows target keeps its own (empty) values.
TEST_F(InstallLayoutTest, NothingForWindows) {
  init_target(OS_TARGET_WIN32);
  // A marker value: if the call did any Linux layout work, it would be overwritten.
  morva_include_path = "unchanged";
  init_target_dirs_and_defines();
  EXPECT_STREQ(morva_include_path, "unchanged");
  EXPECT_EQ(cfe_ptrdiff_define, nullptr);
  // The target is global, so Linux is put back for later tests. The checks above are EXPECTs,
  // which don't leave the test on failure, so this line is still reached.
  init_target(OS_TARGET_LINUX);
}

// Directories from FPATH or C++ headers come before the morva_include_path one, then the common
// one if set, then the caller's list. A spec value replaces all of these, the caller's list
// included: "/a:/b" gives only "-I/sys", "-I/a" and "-I/b".
TEST_F(InstallLayoutTest, DefaultIncludeOptions) {
  struct row {
    const char *what;
    const char *spec;   // cfe_include_path
    const char *fpath;  // null: unset
    int cxx;            // a C++ compilation
    // Matters only when cxx is 1: the Fortran rows choose the GNU library too, yet expect none of
    // its directories.
    int32_t cxx_set;
    const char *common;  // morva_common_include_path
    std::vector<std::string> expected;
  } rows[] = {
      // clang-format off
      {"Fortran", nullptr, nullptr, 0, cxx_lib::gnu, "/r/include", {"-I/r/include/m", "-I/r/include", "-Ilist"}},
      {"flat layout", nullptr, nullptr, 0, cxx_lib::gnu, nullptr, {"-I/r/include/m", "-Ilist"}},
      {"FPATH, an empty element skipped", nullptr, "/f1::/f2", 0, cxx_lib::gnu, nullptr,
       {"-I/f1", "-I/f2", "-I/r/include/m", "-Ilist"}},
      {"the spec replaces everything", "/a:/b", "/f1", 1, cxx_lib::gnu, "/r/include",
       {"-I/sys", "-I/a", "-I/b"}},
      {"GNU C++ headers", nullptr, nullptr, 1, cxx_lib::gnu, nullptr,
       {"-I/g/c++/12", "-I/g/c++/12/x86_64-linux-gnu", "-I/g/c++/12/backward", "-I/r/include/m", "-Ilist"}},
      {"own C++ headers", nullptr, nullptr, 1, cxx_lib::morva, "/r/include",
       {"-I/r/include/m/c++", "-I/r/include/m/c++/backward", "-I/r/include/m/c++/ext", "-I/r/include/c++",
        "-I/r/include/c++/backward", "-I/r/include/c++/ext", "-I/r/include/m", "-I/r/include", "-Ilist"}},
      {"own C++ headers with ecpp", nullptr, nullptr, 1, cxx_lib::morva_ecpp, nullptr,
       {"-I/r/include/m/c++", "-I/r/include/m/c++/backward", "-I/r/include/m/c++/ext",
        "-I/r/include/m/ecpp", "-I/r/include/m", "-Ilist"}},
      {"no C++ library", nullptr, nullptr, 1, cxx_lib::none, nullptr, {"-I/r/include/m", "-Ilist"}},
      // clang-format on
  };
  for (const row &r : rows) {
    SetUp();
    cfg_add_spec_value("cfe_include_path", r.spec);
    scoped_env fpath("FPATH", r.fpath);
    cxx_compilation_flag = r.cxx;
    OPT_use_cxx_lib_val = r.cxx_set;
    morva_include_path = "/r/include/m";
    morva_common_include_path = r.common;
    cxx_gcc_include_files_root = "/g/c++/12";
    cxx_gcc_configuration = "x86_64-linux-gnu";
    // Added in each row but expected only in the spec row, and there just once. That row is the
    // fourth, so SetUp has to empty the vector between rows.
    v_add_member(OPT_include_dir_system_vector, "-I/sys", MT_OPTION);
    argvect list{}, out{};
    v_add_member(list, "-Ilist", MT_OPTION);
    target_add_cfe_def_include_dir_opts(list, out);
    EXPECT_EQ(items_of(out), r.expected) << r.what;
    // Directories split out of FPATH or the spec must be typed as options too, like those copied
    // from the list.
    for (int32_t i = 0; i < out.cnt; i++) EXPECT_EQ(out.types[i], MT_OPTION) << r.what << " " << i;
    v_free(list);
    v_free(out);
  }
  cxx_compilation_flag = 0;
}

// "-cxxlib-nostd" and "-nostdinc++" each leave the C++ headers out.
TEST_F(InstallLayoutTest, NoStandardCxxHeaders) {
  for (uint8_t *off : {&OPT_cxx_nostdlib_flag, &OPT_no_def_cpp_includes_flag}) {
    // Also has to clear the flag set on the first pass, or the second would succeed without
    // testing its own flag.
    SetUp();
    cxx_compilation_flag = 1;
    OPT_use_cxx_lib_val = cxx_lib::morva;
    *off = 1;
    morva_include_path = "/m";
    morva_common_include_path = nullptr;
    argvect list{}, out{};
    target_add_cfe_def_include_dir_opts(list, out);
    // With neither flag set, this library choice would put "-I/m/c++" and its subdirectories
    // first, as the "own C++ headers" row shows, so a lone "-I/m" proves they were left out.
    EXPECT_EQ(items_of(out), std::vector<std::string>{"-I/m"});
    v_free(out);
  }
  cxx_compilation_flag = 0;
}

}  // namespace
