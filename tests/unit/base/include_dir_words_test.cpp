/*
 * Checks how include directories become -I words in an argvect: one at a time, only if they exist,
 * or from a colon-separated list.
 */
#include "driver/base/include_dir_words.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Copies the words into strings so that a whole vector compares by content, not by pointer.
std::vector<std::string> items(const argvect &v) {
  std::vector<std::string> out;
  for (int32_t i = 0; i < v.cnt; i++) out.push_back(v.items[i]);
  return out;
}

}  // namespace

TEST(IncludeOptions, OneWordPerDirectory) {
  argvect v{};
  add_sys_include_fe_option(v, "/usr/include", 1);
  add_sys_include_fe_option(v, "", 0);
  add_sys_include_fe_option(v, nullptr, 0);
  EXPECT_EQ(items(v), std::vector<std::string>{"-I/usr/include"});
  EXPECT_EQ(v.types[0], MT_OPTION);
  v_free(v);
}

TEST(IncludeOptions, OnlyExistingDirectories) {
  argvect v{};
  add_sys_include_if_exists(v, "/", 1);
  add_sys_include_if_exists(v, "/no/such/dir", 1);
  EXPECT_EQ(items(v), std::vector<std::string>{"-I/"});
  v_free(v);
}

// "a::b:" has empty elements in the middle and at the end; neither may yield a bare "-I".
TEST(IncludeOptions, PathListSkipsEmptyElements) {
  argvect v{};
  add_path_include_option(v, "a::b:", 0);
  add_path_include_option(v, nullptr, 0);
  EXPECT_EQ(items(v), (std::vector<std::string>{"-Ia", "-Ib"}));
  v_free(v);
}
