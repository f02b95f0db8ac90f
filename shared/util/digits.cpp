// A number read from its decimal digits (digits.h).
#include "util/digits.h"

#include <climits>

// Builds the number digit by digit; a false return leaves `value` partly built, or untouched when
// the text is empty.
bool digits_value(std::string_view text, unsigned long long &value) {
  if (text.empty()) return false;
  value = 0;
  for (const char c : text) {
    if (c < '0' || c > '9') return false;
    const auto digit = static_cast<unsigned long long>(c - '0');
    // Tested before the multiplication, which would otherwise wrap silently.
    if (value > (ULLONG_MAX - digit) / 10) return false;
    value = value * 10 + digit;
  }
  return true;
}
