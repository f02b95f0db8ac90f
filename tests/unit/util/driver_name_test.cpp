// The driver's name of itself in its tools' environment, "ID:START", as the
// driver writes it and a tool reads it: a tool run by hand, or given no
// such name, has none.
#include "util/driver_name.h"

#include <gtest/gtest.h>

#include <climits>

namespace {

TEST(DriverName, TheVariableNamesTheDriver) {
  const struct {
    const char *value;
    driver_name driver;
  } cases[] = {
      {nullptr, {}},
      {"", {}},
      {"4242:98765", {4242, 98765}},
      {"4242:0", {4242, 0}},
      {"4242", {}},
      {"4242:", {}},
      {":98765", {}},
      {"4242:9x", {}},
      {"4242:-1", {}},
      {"abc:1", {}},
      {"1:5", {}},
      {"0:5", {}},
      {"2147483647:5", {2147483647, 5}},
      {"2147483648:5", {}},
      {"99999999999999999999:5", {}},
  };
  for (const auto &c : cases)
    EXPECT_EQ(read_driver_name(c.value), c.driver) << (c.value ? c.value : "(unset)");
}

// What the driver writes, a tool reads back: a start time of 0 (the
// driver could not tell its own) too.
TEST(DriverName, ReadAsWritten) {
  for (const driver_name name :
       {driver_name{4242, 98765}, driver_name{2, 0}, driver_name{INT_MAX, ULLONG_MAX}}) {
    char text[kDriverNameSize];
    write_driver_name(name, text);
    EXPECT_EQ(read_driver_name(text), name) << text;
  }
}

}  // namespace
