// Which environment variable put a line break into a tool's word: the one
// whose line-broken field the word holds, a field of a list such as FPATH
// by itself; none for a break that came from elsewhere.
#include <gtest/gtest.h>

#include <cstdlib>

#include "driver/services/word_origin.h"

namespace {

TEST(WordOrigin, NamesTheVariableWhoseBrokenFieldTheWordHolds) {
  for (const char *name : {"TMP", "TMPDIR", "TEMP", "FPATH", "VREL2ROOT"}) unsetenv(name);
  setenv("TMPDIR", "/tmp/a\nb", 1);
  setenv("FPATH", "/inc/one:/inc/t\rwo:/inc/three", 1);
  setenv("VREL2ROOT", "/opt/root", 1);
  struct Case {
    const char *word;
    const char *variable;  // null: none
  } cases[] = {
      {"-mGLOB_obj_output_file=/tmp/a\nb/tulvoX/a.o", "TMPDIR"},
      {"-I/inc/t\rwo", "FPATH"},
      {"/inc/t\rwo", "FPATH"},
      {"-I/inc/one:/inc/t", nullptr},      // a part of the field only
      {"a\nb.f90", nullptr},               // another line break
      {"-I/opt/root\n/include", nullptr},  // the variable holds none
  };
  for (const Case &c : cases) {
    const char *got = line_break_variable(c.word);
    if (c.variable == nullptr)
      EXPECT_EQ(got, nullptr) << c.word;
    else
      EXPECT_STREQ(got, c.variable) << c.word;
  }
  for (const char *name : {"TMPDIR", "FPATH", "VREL2ROOT"}) unsetenv(name);
}

}  // namespace
