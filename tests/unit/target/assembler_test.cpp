// The GNU assembler probe: which first lines of "as -version" ask the
// compiler proper for the workaround of older assemblers.
#include <gtest/gtest.h>

#include "driver/target/assembler.h"

namespace {

TEST(Assembler, VersionsBelow2_12_90NeedTheWorkaround) {
  struct Case {
    const char *line;
    int32_t needed;
  } cases[] = {
      {"GNU assembler 2.12.90.0.1 20020307 Debian/GNU Linux", 0},
      {"GNU assembler 2.12.1", 1},
      {"GNU assembler 2.11.93", 1},
      {"GNU assembler 2.15", 0},
      {"GNU assembler 1.38", 1},
      {"GNU assembler version 2.17", 0},
      {"GNU assembler (GNU Binutils for Debian) 2.40", 0},
      {"GNU assembler 2 20020307", 0},
      {"GNU assembler 2", 1},
      {"GNU assembler version", 0},
      {"GNU assembler", 0},
      {"Other assembler 1.0", 0},
      {"", 0},
  };
  for (const Case &c : cases)
    EXPECT_EQ(gas_version_line_needs_workaround(c.line), c.needed) << c.line;
}

}  // namespace
