// The build settings of the driver's version. The version number and the
// build date are set by the build; the identification format and the
// protection line are built from them.
#pragma once

#include <cstdint>

// The version number as major.minor ("1.0") and the build date (YYYYMMDD).
extern const char VERSION_number[];
extern const char VERSION_build_date[];

// The version as four decimal digits: the major number, the minor number in
// two digits, and a 0 (1.0 gives 1000, 2.15 gives 2150).
extern const int32_t VERSION_four_digit;

// A printf format with two %s fields, the product name and the package-id
// text, naming the maker, the platform, the version and the build date; it
// ends with a newline.
extern const char VERSION_identification[];
// One line ending with a newline.
extern const char *const VERSION_protection_statement;

const char *VERSION_Get_Info_String();
const char *VERSION_Get_Protection_String();
