/*
 * Exercises argvect, a growing word list whose items, types and links arrays run in parallel and
 * whose items end in a null pointer. Each test starts from a zeroed vector, fills it through the
 * v_ functions and then reads the arrays directly, so the growth steps and the array layout are
 * fixed here too. Printing is checked through a memory stream.
 */
#include "driver/base/argvects.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

namespace {

std::string print_args(const char *const *items, int multi_line) {
  char *buf = nullptr;
  size_t len = 0;
  FILE *f = open_memstream(&buf, &len);
  fprint_args(f, const_cast<char *const *>(items), multi_line);
  // The stream sets buf and len on flush or close, so they are read only after this; the buffer is
  // then ours to free.
  std::fclose(f);
  std::string out(buf, len);
  std::free(buf);
  return out;
}

}  // namespace

TEST(Argvect, EmptyAndNullTextsAreIgnored) {
  argvect v{};
  v_add_member(v, nullptr, MT_OPTION);
  v_add_member(v, "", MT_OPTION);
  EXPECT_EQ(v_get_cnt(v), 0);
  EXPECT_EQ(v_getv(v), nullptr);
  EXPECT_EQ(v.capacity, 0);
  EXPECT_EQ(v_nodup(v, "x"), 1);
}

// The terminator needs a slot of its own, so growth comes one word early: 199 words fit in 200,
// the 200th doubles to 400, and the 400th to 800.
TEST(Argvect, StartsAt200AndDoublesKeepingTheNullTerminator) {
  argvect v{};
  static const char text[] = "w";
  for (int i = 0; i < 199; i++) v_add_member(v, text, MT_FILE);
  EXPECT_EQ(v.capacity, 200);
  EXPECT_EQ(v.items[199], nullptr);
  v_add_member(v, text, MT_FILE);
  EXPECT_EQ(v.capacity, 400);
  EXPECT_EQ(v_get_cnt(v), 200);
  EXPECT_EQ(v.items[200], nullptr);
  EXPECT_EQ(v.links[0], -1);
  for (int i = 200; i < 399; i++) v_add_member(v, text, MT_FILE);
  EXPECT_EQ(v.capacity, 400);
  v_add_member(v, text, MT_FILE);
  EXPECT_EQ(v.capacity, 800);
  EXPECT_EQ(v.items[400], nullptr);
  v_free(v);
  EXPECT_EQ(v.capacity, 0);
  EXPECT_EQ(v.items, nullptr);
}

TEST(Argvect, AppendCopiesKindsAndLinks) {
  argvect src{}, dst{};
  v_add_member(src, "-a", MT_OPTION);
  v_add_obj_link(src, 7);
  v_append(dst, src);
  ASSERT_EQ(v_get_cnt(dst), 1);
  EXPECT_STREQ(dst.items[0], "-a");
  EXPECT_EQ(dst.types[0], MT_OPTION);
  EXPECT_EQ(dst.links[0], 7);
  v_free(src);
  v_free(dst);
}

// The given type is no filter: "-lm" enters as a library but is copied too and becomes an object,
// while the second "x.o" is dropped.
TEST(Argvect, AppendNodupsOfTypeSkipsRepeatedObjects) {
  argvect src{}, dst{};
  v_add_member(src, "x.o", MT_OBJECT);
  v_add_member(src, "-lm", MT_LIBRARY);
  v_add_member(src, "x.o", MT_OBJECT);
  v_append_nodups_of_type(dst, src, MT_OBJECT);
  ASSERT_EQ(v_get_cnt(dst), 2);
  EXPECT_STREQ(dst.items[0], "x.o");
  EXPECT_STREQ(dst.items[1], "-lm");
  EXPECT_EQ(dst.types[1], MT_OBJECT);
  EXPECT_EQ(dst.items[2], nullptr);
  v_free(src);
  v_free(dst);
}

TEST(Argvect, RemoveMemberShiftsTheRest) {
  argvect v{};
  v_add_member(v, "a", MT_FILE);
  v_add_member(v, "b", MT_OPTION);
  v_add_member(v, "c", MT_OBJECT);
  v_add_obj_link(v, 3);
  v_remove_member(v, "absent");
  EXPECT_EQ(v_get_cnt(v), 3);
  v_remove_member(v, "b");
  ASSERT_EQ(v_get_cnt(v), 2);
  EXPECT_STREQ(v.items[1], "c");
  EXPECT_EQ(v.types[1], MT_OBJECT);
  EXPECT_EQ(v.links[1], 3);
  EXPECT_EQ(v.items[2], nullptr);
  EXPECT_EQ(v_nodup(v, "b"), 1);
  EXPECT_EQ(v_nodup(v, "c"), 0);
  v_free(v);
}

// A new link is -1, all bits set; the mark replaces just the low byte, giving 0xffffff01.
TEST(Argvect, GeneratedObjectMarkKeepsTheUpperBits) {
  argvect v{};
  v_add_member(v, "x.o", MT_OBJECT);
  v_add_generated_obj_mark(v, object_mark::generated);
  EXPECT_EQ(v.links[0], static_cast<int32_t>(0xffffff01u));
  v_free(v);
}

// Valid positions run from 0 to one below the source's count, so with one member both 1 and -1 end
// the process.
TEST(ArgvectDeathTest, MemberXChecksItsPosition) {
  argvect src{}, dst{};
  v_add_member(src, "a", MT_FILE);
  EXPECT_EXIT(v_add_memberX(dst, src, 1), testing::ExitedWithCode(1), "");
  EXPECT_EXIT(v_add_memberX(dst, src, -1), testing::ExitedWithCode(1), "");
  v_add_memberX(dst, src, 0);
  EXPECT_STREQ(dst.items[0], "a");
  v_free(src);
  v_free(dst);
}

// The first item, the command, is skipped. Words with blanks or parentheses are quoted, and in
// multi-line mode a backslash follows each word but the last.
TEST(Argvect, PrintArgsInBothModes) {
  const char *items[] = {"ld", "-o", "a b", nullptr};
  EXPECT_EQ(print_args(items, 0), " -o \"a b\"\n");
  EXPECT_EQ(print_args(items, 1), "    -o \\\n    \"a b\"\n\n");
  const char *only_command[] = {"ld", nullptr};
  EXPECT_EQ(print_args(only_command, 0), "\n");
  const char *parens[] = {"x", "f(1)", nullptr};
  EXPECT_EQ(print_args(parens, 0), " \"f(1)\"\n");
}
