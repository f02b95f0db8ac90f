// A number read from its digits alone: anything but digits, or a number
// beyond 64 bits, is none.
#include "util/digits.h"

#include <gtest/gtest.h>

#include <optional>

namespace {

TEST(Digits, OnlyDigitsThatFit) {
  const struct {
    const char *text;
    std::optional<unsigned long long> value;
  } cases[] = {
      {"0", 0},
      {"42", 42},
      {"007", 7},
      {"18446744073709551615", 18446744073709551615ull},
      {"18446744073709551616", std::nullopt},
      {"99999999999999999999", std::nullopt},
      {"", std::nullopt},
      {"-1", std::nullopt},
      {"+1", std::nullopt},
      {" 1", std::nullopt},
      {"1 ", std::nullopt},
      {"1x", std::nullopt},
  };
  for (const auto &c : cases) {
    unsigned long long value = 12345;
    const bool read = digits_value(c.text, value);
    EXPECT_EQ(read, c.value.has_value()) << '"' << c.text << '"';
    if (read && c.value) {
      EXPECT_EQ(value, *c.value) << c.text;
    }
  }
}

}  // namespace
