/*
 * Checks that a zero-initialised argvect reports a count of zero.
 */
#include "driver/argvects.h"

#include <gtest/gtest.h>

TEST(Argvect, Placeholder) {
  argvect v{};
  EXPECT_EQ(v_get_cnt(v), 0);
}
