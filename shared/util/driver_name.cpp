// The driver's name of itself to its tools (driver_name.h).
#include "util/driver_name.h"

#include <cstdint>
#include <cstdio>
#include <string_view>

#include "util/digits.h"

// Turns a driver's name into "ID:START" text and back, the reader giving pid 0 for text it cannot
// take whole.
void write_driver_name(driver_name name, char (&text)[kDriverNameSize]) {
  std::snprintf(text, sizeof text, "%d:%llu", static_cast<int>(name.pid), name.start);
}

driver_name read_driver_name(const char *value) {
  if (value == nullptr) return {};
  const std::string_view text(value);
  const auto colon = text.find(':');
  unsigned long long pid = 0;
  unsigned long long start = 0;
  // The text splits at its first colon, so "12:3:4" fails on "3:4". The upper bound keeps the cast
  // to pid_t from changing the id.
  if (colon == std::string_view::npos || !digits_value(text.substr(0, colon), pid) ||
      !digits_value(text.substr(colon + 1), start) || pid <= 1 || pid > INT32_MAX)
    return {};
  return {static_cast<pid_t>(pid), start};
}
