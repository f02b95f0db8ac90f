// The help table, the category words of -help and the listing, with texts
// from the help catalogue when one is found.
#include "driver/cmdline/help.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <set>
#include <sstream>
#include <string>

#include "driver/base/globals.h"
#include "driver/options/options.h"
#include "handlers/handlers_support.h"

namespace {

// The groups that -help prints, each with the title it opens with.
constexpr struct {
  // Compared for equality with an entry's category, although each value here is a single bit.
  int32_t category;
  const char *title;
} help_groups[] = {
    {0x1, "Advanced Optimizations"},
    {0x2, "Code Generation"},
    {0x4, "Compatibility"},
    {0x8, "Component Control"},
    {0x10, "Data"},
    {0x20, "Compiler Diagnostics"},
    {0x40, "Floating Point"},
    {0x80, "Inlining"},
    {0x100, "Interprocedural Optimization (IPO)"},
    {0x200, "Language"},
    {0x400, "Linking/Linker"},
    {0x800, "Miscellaneous"},
    {0x1000, "OpenMP*"},
    {0x2000, "Optimization"},
    {0x4000, "Output, Debug, PCH"},
    {0x8000, "Profile Guided Optimization (PGO)"},
    {0x10000, "Preprocessor"},
    {0x20000, "Optimization Reports"},
    {0x80000, "Deprecated Options"},
    {0x800000, "Parallel Processing"},
};

// Catalogue numbers must be unique, because insert reports false for a number already seen. Two
// entries sharing one would get the same translated text.
TEST(HelpTable, EntriesHaveTheirOwnNumberAndAText) {
  std::set<int32_t> numbers;
  for (int32_t i = 0; i < help_max; ++i) {
    const help_rec &e = help[i];
    EXPECT_TRUE(numbers.insert(e.catalog_msg_no).second) << e.mnemonic;
    EXPECT_EQ(e.features_required, 0u) << e.mnemonic;
    ASSERT_NE(e.text, nullptr);
    EXPECT_NE(e.text[0], '\0') << e.mnemonic;
  }
  EXPECT_STREQ(help[0].mnemonic, "help_compiler_title_f");
  EXPECT_EQ(help[0].catalog_msg_no, 4);
}

// A group's first entry is its title: a line of its name underlined, so
// an entry of another group's category placed before it is caught.
TEST(HelpTable, EachGroupOpensWithItsTitle) {
  for (const auto &g : help_groups) {
    const help_rec *first = nullptr;
    for (int32_t i = 0; i < help_max && first == nullptr; ++i)
      if (help[i].category == g.category) first = &help[i];
    ASSERT_NE(first, nullptr) << g.title;
    const std::string title(g.title);
    EXPECT_STREQ(first->option_text, "") << first->mnemonic;
    // The underline is as long as the title: "Data" must give "\nData\n----\n".
    EXPECT_EQ(first->text, "\n" + title + "\n" + std::string(title.size(), '-') + "\n")
        << first->mnemonic;
  }
}

// Every entry prints in some listing: in a group, the header or the
// closing notice, or the help group itself; only the usage of the IPO
// linker wrapper, which this driver never prints, belongs to none.
TEST(HelpTable, EveryEntryPrintsInSomeListing) {
  std::set<int32_t> printed = {0x40000, 0x100000, 0x200000};
  for (const auto &g : help_groups) printed.insert(g.category);
  for (int32_t i = 0; i < help_max; ++i) {
    const help_rec &e = help[i];
    // Compares two conditions, so it fails both for an ordinary entry that no listing prints and
    // for a help_zutools_ entry whose category is printed.
    EXPECT_EQ(printed.count(e.category) == 0, std::string(e.mnemonic).starts_with("help_zutools_"))
        << e.mnemonic;
  }
}

class HelpWords : public HandlerTest {};

// A word selects a group by prefix, so "ip" and "ipo" both give 0x100. Several words combine their
// bits: "pgo" and "opt" give 0xa000. One unknown word turns the whole result into -1, the value
// that also stands for the full listing.
TEST_F(HelpWords, CategoryWordsSelectByPrefix) {
  struct {
    const char *words[2];
    int32_t category;
  } cases[] = {
      {{"opt"}, 0x2000},
      {{"inline"}, 0x80},
      {{"h"}, 0x40000},
      {{"ipo"}, 0x100},
      {{"ip"}, 0x100},
      {{"openmp"}, 0x1000},
      {{"compat"}, 0x4},
      {{"component"}, 0x8},
      {{"deprecated"}, 0x80000},
      {{"pgo", "opt"}, 0x2000 | 0x8000},
      {{"opt", "nonsense"}, -1},
      {{""}, -1},
      {{"OPT"}, -1},  // compared with case
  };
  for (const auto &c : cases) {
    // The fixture runs SetUp once per test, so it is called again by hand to give each row a fresh
    // start.
    SetUp();
    help_category = 0;
    // Rows with one word leave the second pointer null, which is skipped; the empty word is not
    // null and is passed on.
    for (const char *w : c.words)
      if (w) run("help", w);
    EXPECT_EQ(help_category, c.category) << c.words[0];
    EXPECT_EQ(OPT_phaselim_val, 1);
  }
}

std::string printed(int32_t category) {
  testing::internal::CaptureStdout();
  print_help(category);
  return testing::internal::GetCapturedStdout();
}

TEST(HelpListing, EveryPrintedLineFitsIn80Columns) {
  for (int32_t i = 0; i < help_max; ++i) {
    // Neighbouring entries of the same category print in one listing, so the group is printed just
    // for the first of them.
    if (i > 0 && help[i].category == help[i - 1].category) continue;
    std::istringstream lines(printed(help[i].category));
    // A line of 79 characters passes and one of 80 fails.
    for (std::string line; std::getline(lines, line);) EXPECT_LT(line.size(), 80u) << line;
  }
}

TEST(HelpListing, ShortOptionsShareTheirLineLongOnesDoNot) {
  const std::string opt = printed(0x2000);
  // rfind with position 0 can match only at the start, so this tests that the listing begins with
  // the title and "-O1".
  EXPECT_EQ(opt.rfind("\nOptimization\n------------\n\n-O1       optimize for maximum speed", 0),
            0u);
  EXPECT_NE(opt.find("\n-O2       optimize for maximum speed (DEFAULT)\n"), std::string::npos);
  EXPECT_NE(printed(0x20).find("\n-diag-file[=<file>]\n          output diagnostics"),
            std::string::npos);
  EXPECT_NE(printed(0x20000).find(
                "\n-opt-report-help\n          display the optimization phases available for "
                "reporting\n"),
            std::string::npos);
  EXPECT_EQ(printed(0x400000 | 0x1), "");  // no entry has a combined category
}

// Gives each test an empty catalogue directory, named by process id so that parallel runs do not
// collide. In NLSPATH the system replaces %L by the language and %N by the catalogue name, so a
// catalogue is looked for in a subdirectory named after LANG.
struct catalog_env : HandlerTest {
  std::string dir;
  void SetUp() override {
    HandlerTest::SetUp();
    dir = testing::TempDir() + "help_" + std::to_string(getpid());
    ASSERT_EQ(std::system(("rm -rf " + dir + " && mkdir -p " + dir + "/xx").c_str()), 0);
    setenv("NLSPATH", (dir + "/%L/%N").c_str(), 1);
    unsetenv("LANG");
    // With no driver directory set, a catalogue can be found only through NLSPATH.
    help_driver_dir = nullptr;
  }
  void TearDown() override {
    unsetenv("NLSPATH");
    setenv("LANG", "C", 1);
    if (std::system(("rm -rf " + dir).c_str()) != 0) ADD_FAILURE();
  }
  // A catalogue whose set 1 replaces the text of "-O2".
  void make_catalog(const std::string &path) {
    // The unnamed stream closes at the end of this statement, so the message file is complete
    // before gencat reads it.
    std::ofstream(dir + "/msgs") << "$set 1\n13           optimize a great deal\n";
    ASSERT_EQ(std::system(("gencat " + path + " " + dir + "/msgs").c_str()), 0);
  }
  // Runs output_help for one category and returns its standard output. Standard error is captured
  // as well and handed over only if the caller asks for it.
  static std::string listing(int32_t category, std::string *errors = nullptr) {
    help_category = category;
    testing::internal::CaptureStderr();
    testing::internal::CaptureStdout();
    output_help();
    std::string out = testing::internal::GetCapturedStdout();
    std::string err = testing::internal::GetCapturedStderr();
    if (errors) *errors = err;
    return out;
  }
};

// The whole error text is compared, so a second warning would fail. The listing still appears,
// with the built-in texts.
TEST_F(catalog_env, WithoutACatalogueTheBuiltInTextsAndOneWarning) {
  std::string errors;
  const std::string out = listing(0x2000, &errors);
  EXPECT_EQ(errors,
            "tulvo: warning #10297: could not open help message catalog file:  'helpf.cat'\n");
  EXPECT_NE(out.find("-O2       optimize for maximum speed (DEFAULT)"), std::string::npos);
}

// This catalogue holds only the text of "-O2"; "-O3" must keep its built-in text, so the fallback
// works entry by entry.
TEST_F(catalog_env, TheCatalogueInTheDriversDirectory) {
  make_catalog(dir + "/helpf.cat");
  help_driver_dir = dir.c_str();
  std::string errors;
  const std::string out = listing(0x2000, &errors);
  EXPECT_EQ(errors, "");
  EXPECT_NE(out.find("\n-O2       optimize a great deal\n"), std::string::npos);
  EXPECT_NE(out.find("\n-O3       optimize for maximum speed and enable"), std::string::npos);
}

// No directory is named "xx.UTF-8", so the catalogue is found only once the codeset is cut off.
// LANG itself is changed to "xx" and stays so after the listing.
TEST_F(catalog_env, TheCatalogueOfTheLanguageWithoutItsCodeset) {
  make_catalog(dir + "/xx/helpf.cat");
  setenv("LANG", "xx.UTF-8", 1);
  std::string errors;
  const std::string out = listing(0x2000, &errors);
  EXPECT_EQ(errors, "");
  EXPECT_NE(out.find("optimize a great deal"), std::string::npos);
  EXPECT_STREQ(getenv("LANG"), "xx");
}

// Each search starts where the previous mark was found, so a mark that appears only earlier counts
// as missing. The newlines around the titles keep "Optimization" from matching inside
// "Optimization Reports" or a description.
TEST_F(catalog_env, TheFullListingInItsFixedOrder) {
  const std::string out = listing(-1);
  const char *marks[] = {
      // clang-format off
      "Morva(R) Fortran Compiler Help", "Compiler Option List", "\nOptimization\n", "\nCode Generation\n",
      "\nInterprocedural Optimization (IPO)\n", "\nAdvanced Optimizations\n",
      "\nProfile Guided Optimization (PGO)\n", "\nOptimization Reports\n", "\nOpenMP*\n",
      "\nParallel Processing\n", "\nFloating Point\n", "\nInlining\n", "\nOutput, Debug, PCH\n",
      "\nPreprocessor\n", "\nComponent Control\n", "\nLanguage\n", "\nCompiler Diagnostics\n",
      "\nMiscellaneous\n", "\nData\n", "\nCompatibility\n", "\nLinking/Linker\n", "\nDeprecated Options\n",
      "\n-help [category]   print full or category help message\n",
      "       openmp          - OpenMP\n",
      // clang-format on
  };
  size_t at = 0;
  for (const char *m : marks) {
    const size_t found = out.find(m, at);
    ASSERT_NE(found, std::string::npos) << m;
    at = found;
  }
  // Even the full listing leaves out the linker wrapper's usage, the help_zutools_ entries.
  EXPECT_EQ(out.find("IPO linker wrapper"), std::string::npos);
}

}  // namespace
