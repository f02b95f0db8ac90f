// A number read from its decimal digits alone, as the variables and the
// /proc files that the driver and its tools share write numbers: no sign,
// no blanks, nothing after.
#pragma once

#include <string_view>

// The number that the digits of `text` spell; false for anything else (an
// empty text, a sign, more digits than fit).
bool digits_value(std::string_view text, unsigned long long &value);
