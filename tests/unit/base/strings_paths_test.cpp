/*
 * Checks the string pool, the string and path helpers, the file readers and the word splitters,
 * mostly by comparing results with literal texts. The pool and some path helpers depend on
 * process-wide variables, which the tests set themselves; the two flags are put back afterwards.
 * Tests that need real files work in a fresh directory under /tmp and remove it at the end.
 */
#include "driver/base/strings_paths.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

// Sets the case flag for one scope and restores the old value in the destructor, so table rows
// cannot affect each other or later tests.
struct CaseSensitivity {
  explicit CaseSensitivity(int flag) : saved(case_sensitive_files_flag) {
    case_sensitive_files_flag = flag;
  }
  ~CaseSensitivity() { case_sensitive_files_flag = saved; }
  int saved;
};

// mkdtemp overwrites the X characters in place, hence the writable array. An empty string reports
// failure.
std::string make_temp_dir() {
  char tmpl[] = "/tmp/strings_paths_testXXXXXX";
  const char *dir = mkdtemp(tmpl);
  return dir != nullptr ? dir : "";
}

void touch(const std::string &path) {
  FILE *f = std::fopen(path.c_str(), "w");
  ASSERT_NE(f, nullptr);
  std::fclose(f);
}

}  // namespace

TEST(StringPool, SmallStringsShareAChunkAndLargeOnesDoNot) {
  // With nothing left, the next request must open a new chunk, so the counts below do not depend
  // on earlier allocations.
  saveleft = 0;
  char *first = pool_alloc(10);
  EXPECT_EQ(saveleft, POOL_CHUNK_SIZE - 10);
  EXPECT_EQ(pool_alloc(5), first + 10);

  // 4095 bytes do not fit the rest of the chunk: a new chunk opens.
  pool_alloc(POOL_CHUNK_SIZE - 15 - 100);
  // 10 + 5 bytes were taken, and POOL_CHUNK_SIZE - 115 more leave exactly 100. The next step
  // relies on this, so a mismatch ends the test.
  ASSERT_EQ(saveleft, 100u);
  pool_alloc(4095);
  EXPECT_EQ(saveleft, POOL_CHUNK_SIZE - 4095);

  // 4096 bytes get a block of their own; the chunk stays in use.
  char *next_free = savetab;
  size_t left = saveleft;
  pool_alloc(4096 + left);  // larger than what is left, so not from the chunk
  EXPECT_EQ(savetab, next_free);
  EXPECT_EQ(saveleft, left);
  // The next small request continues at the old free position, which shows that the large block
  // did not replace the chunk.
  EXPECT_EQ(pool_alloc(3), next_free);
}

TEST(Strings, ConcatTreatsNullAsEmpty) {
  EXPECT_STREQ(concat(nullptr, "x"), "x");
  EXPECT_STREQ(concat(nullptr, nullptr), "");
  EXPECT_STREQ(concat("a", "b"), "ab");
}

// A slash is added or dropped as needed. An empty directory still gets one, so the result "/x" is
// an absolute path.
TEST(Strings, ConcatDirAndNameUsesExactlyOneSlash) {
  EXPECT_STREQ(concat_dir_and_name("/usr/lib", "/libm.a"), "/usr/lib/libm.a");
  EXPECT_STREQ(concat_dir_and_name("/usr/lib/", "libm.a"), "/usr/lib/libm.a");
  EXPECT_STREQ(concat_dir_and_name("", "x"), "/x");
}

// The result is exactly -1, 0 or 1, and a string that extends the other compares greater. A length
// of 0 makes any two strings equal.
TEST(Strings, CaseBlindComparison) {
  EXPECT_EQ(host_stricmp("ABC", "abc"), 0);
  EXPECT_EQ(host_stricmp("abd", "abc"), 1);
  EXPECT_EQ(host_stricmp("abc", "abd"), -1);
  EXPECT_EQ(host_stricmp("abcd", "abc"), 1);
  EXPECT_EQ(host_stricmp("ab", "abc"), -1);
  EXPECT_EQ(host_strnicmp("abX", "ABy", 2), 0);
  EXPECT_EQ(host_strnicmp("a", "b", 0), 0);
}

// Both kinds of slash separate components, and a trailing one is dropped first, so "a/b/" gives
// "a". A name directly under the root gives the same empty result as a name without a directory.
TEST(Paths, DirnameAndBasename) {
  EXPECT_STREQ(dirname("a/b/"), "a");
  EXPECT_STREQ(dirname("/usr"), "");
  EXPECT_STREQ(dirname("file"), "");
  EXPECT_STREQ(dirname("a\\b/c"), "a\\b");
  // ":" is no drive separator on this host.
  EXPECT_STREQ(dirname("C:file"), "");

  // drv_basename cuts the trailing slash in the caller's buffer, so its argument must be writable,
  // never a literal.
  char dir[] = "dir/";
  EXPECT_STREQ(drv_basename(dir), "dir");
  EXPECT_STREQ(dir, "dir");
  char path[] = "a/b\\c.f";
  EXPECT_STREQ(drv_basename(path), "c.f");
  // A colon cuts the name only where no slash or backslash does.
  char drive[] = "C:x.f";
  EXPECT_STREQ(drv_basename(drive), "x.f");
  char drive_in_dir[] = "dir/C:x.f";
  EXPECT_STREQ(drv_basename(drive_in_dir), "C:x.f");
  char colons[] = "a:b:c";
  EXPECT_STREQ(drv_basename(colons), "c");
}

// The suffix may be given with or without its dot. A dot in a directory name does not count, so
// "dir.d/file" has no suffix.
TEST(Paths, Suffixes) {
  struct Case {
    const char *name, *suffix;
    int sensitive, expected;
  } cases[] = {
      {"a.F90", "f90", 1, 0}, {"a.F90", "f90", 0, 1}, {"dir.d/file", "d", 1, 0},
      {"x.o", ".o", 1, 1},    {"x", "o", 1, 0},       {"a.b.c", "c", 1, 1},
  };
  for (const Case &c : cases) {
    CaseSensitivity scope(c.sensitive);
    EXPECT_EQ(has_suffix(c.name, c.suffix), c.expected) << c.name << " " << c.suffix;
  }
  // The whole extension must match, not just its end: a hundred "f" are not the suffix "f".
  std::string long_ext = "x." + std::string(100, 'f');
  EXPECT_EQ(has_suffix(long_ext.c_str(), "f"), 0);
  EXPECT_EQ(has_no_suffix("dir.d/file"), 1);
  EXPECT_EQ(has_no_suffix("x.f"), 0);
  EXPECT_EQ(is_shared_object("libm.so.6"), 1);
  EXPECT_EQ(is_shared_object("a.so"), 1);
  EXPECT_EQ(is_shared_object("libm.so."), 0);
  EXPECT_EQ(is_shared_object("a.sox"), 0);
}

// The third argument keeps the directory and the fourth replaces an existing suffix. With the
// fourth at 0, "x.c" stays as it is but "x" still gets ".o". A leading dot starts no suffix, so
// ".f" becomes ".f.o".
TEST(Paths, MakeName) {
  EXPECT_STREQ(make_name("/a/b/x.f90", ".o", 0, 1), "x.o");
  EXPECT_STREQ(make_name("/a/b/x.f90", ".o", 1, 1), "/a/b/x.o");
  EXPECT_STREQ(make_name("x.c", ".o", 0, 0), "x.c");
  EXPECT_STREQ(make_name("x", ".o", 0, 0), "x.o");
  EXPECT_STREQ(make_name(".f", ".o", 0, 1), ".f.o");
  EXPECT_STREQ(make_name("/usr/bin/tulvo", "", 0, 1), "tulvo");
  EXPECT_STREQ(make_name("out/", ".o", 1, 0), "out.o");
  EXPECT_STREQ(make_name("C:x.f90", ".o", 0, 1), "x.o");
  EXPECT_STREQ(make_name("C:x.f90", ".o", 1, 1), "C:x.o");
  EXPECT_STREQ(make_name("dir/C:x.f90", ".o", 0, 1), "C:x.o");
}

// An output name ending in a slash is a directory and receives the source's base name. The
// extension is added only while the flag is set.
TEST(Paths, MakeOutputName) {
  int saved = force_ext_on_output_names_flag;
  force_ext_on_output_names_flag = 0;
  EXPECT_STREQ(make_output_name("objs/", "src/a.f90", ".o", 3), "objs/a");
  EXPECT_STREQ(make_output_name("b.obj", "a.f90", ".o", 0), "b.obj");
  force_ext_on_output_names_flag = 1;
  EXPECT_STREQ(make_output_name("objs/", "src/a.f90", ".o", 3), "objs/a.o");
  EXPECT_STREQ(make_output_name("b", "a.f90", ".o", 0), "b.o");
  // EXPECT checks do not leave the test when they fail, so this restore is reached in either case.
  force_ext_on_output_names_flag = saved;
}

TEST(Paths, SeparatorsAndFullPaths) {
  char text[] = "a\\b\\c";
  convert_dir_separators(text);
  EXPECT_STREQ(text, "a/b/c");
  EXPECT_EQ(last_char_is_dir_separator("a/"), 1);
  EXPECT_EQ(last_char_is_dir_separator("a\\"), 1);
  EXPECT_EQ(last_char_is_dir_separator(""), 0);
  EXPECT_EQ(last_char_is_dir_separator(nullptr), 0);
  EXPECT_EQ(is_full_path("/x"), 1);
  EXPECT_EQ(is_full_path("x"), 0);
}

// The star stands for one directory level. The choice goes by the length of the name, so "9" loses
// to "12" and "13" although its file is created last.
TEST(Paths, LongestNameMatchesEachComponent) {
  std::string dir = make_temp_dir();
  ASSERT_FALSE(dir.empty());
  mkdir((dir + "/gcc").c_str(), 0700);
  mkdir((dir + "/gcc/9").c_str(), 0700);
  mkdir((dir + "/gcc/12").c_str(), 0700);
  mkdir((dir + "/gcc/13").c_str(), 0700);
  touch(dir + "/gcc/12/crtbegin.o");
  touch(dir + "/gcc/13/crtbegin.o");
  touch(dir + "/gcc/9/crtbegin.o");

  const char *found = get_longest_name((dir + "/gcc/*/crtbegin.o").c_str());
  ASSERT_NE(found, nullptr);
  // 12 and 13 are of equal length; the one found last wins.
  std::string name(found);
  EXPECT_TRUE(name == dir + "/gcc/12/crtbegin.o" || name == dir + "/gcc/13/crtbegin.o");
  EXPECT_EQ(get_longest_name((dir + "/gcc/*/none.o").c_str()), nullptr);
  EXPECT_EQ(get_longest_name("/*/nothing"), nullptr);
  std::string cmd = "rm -rf " + dir;
  EXPECT_EQ(std::system(cmd.c_str()), 0);
}

// readline returns the character that ended the line. A last line without a newline arrives
// together with EOF, so callers must still use the text then.
TEST(Files, ReadlineReadsWholeLinesOfAnyLength) {
  std::string long_line(10000, 'x');
  std::string text = "abcdef\n" + long_line + "\nlast";
  FILE *f = fmemopen(text.data(), text.size(), "r");
  std::string line;
  EXPECT_EQ(readline(f, line), '\n');
  EXPECT_EQ(line, "abcdef");
  EXPECT_EQ(readline(f, line), '\n');
  EXPECT_EQ(line, long_line);
  EXPECT_EQ(readline(f, line), EOF);
  EXPECT_EQ(line, "last");
  std::fclose(f);
}

TEST(Files, ReadTextFileAndExistence) {
  std::string dir = make_temp_dir();
  std::string path = dir + "/t.txt";
  FILE *f = std::fopen(path.c_str(), "w");
  std::fputs("one\ntwo", f);
  std::fclose(f);
  char *text = read_text_file(path.c_str());
  ASSERT_NE(text, nullptr);
  EXPECT_STREQ(text, "one\ntwo");
  EXPECT_EQ(file_exists(path.c_str()), 1);
  EXPECT_EQ(file_exists((dir + "/none").c_str()), 0);
  EXPECT_EQ(file_exists(nullptr), 0);
  EXPECT_EQ(read_text_file((dir + "/none").c_str()), nullptr);
  // On Linux a directory can be opened for reading, so a successful open alone does not make it a
  // text file; the result must still be null.
  EXPECT_EQ(read_text_file(dir.c_str()), nullptr);
  unlink(path.c_str());
  rmdir(dir.c_str());
}

// Only blanks separate words here: the tab stays inside "-a\t-b". Null and empty texts add
// nothing.
TEST(Words, NonspaceSplitting) {
  argvect v{};
  add_nonspace_options(v, "  -a\t-b  -c ");
  ASSERT_EQ(v_get_cnt(v), 2);
  EXPECT_STREQ(v.items[0], "-a\t-b");
  EXPECT_STREQ(v.items[1], "-c");
  EXPECT_EQ(v.types[0], MT_OPTION);
  add_nonspace_args(v, "x.o", MT_OBJECT);
  EXPECT_EQ(v.types[2], MT_OBJECT);
  add_nonspace_options(v, nullptr);
  add_nonspace_options(v, "");
  EXPECT_EQ(v_get_cnt(v), 3);
  v_free(v);
}

// Quotes keep "b c" together and are removed from the word, while an empty pair adds no word.
TEST(Words, QuotedSplitting) {
  argvect v{};
  add_quoted_options(v, "-a \"b c\"  d \"\"");
  ASSERT_EQ(v_get_cnt(v), 3);
  EXPECT_STREQ(v.items[0], "-a");
  EXPECT_STREQ(v.items[1], "b c");
  EXPECT_STREQ(v.items[2], "d");
  // The word "d" is already present but not as an object, so it does not count until it is added
  // as MT_OBJECT.
  EXPECT_EQ(obj_exists_in_vector(v, "d"), 0);
  v_add_member(v, "d", MT_OBJECT);
  EXPECT_EQ(obj_exists_in_vector(v, "d"), 1);
  v_free(v);
}

// Unlike concat, which reads null as empty, these functions end the process with status 1.
TEST(MemoryDeathTest, NullAndZeroRequestsAreInternalErrors) {
  EXPECT_EXIT(drv_malloc(0), testing::ExitedWithCode(1), "");
  EXPECT_EXIT(drv_strdup(nullptr), testing::ExitedWithCode(1), "");
  EXPECT_EXIT(concat_dir_and_name(nullptr, "x"), testing::ExitedWithCode(1), "");
  EXPECT_EXIT(dirname(nullptr), testing::ExitedWithCode(1), "");
}
