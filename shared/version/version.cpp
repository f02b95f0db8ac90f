// The identification and protection texts, made and checked at compile time
// from the version number and build date the build defines. The driver's
// version texts built on them are driver/host/version.

#include "version/version.h"

namespace {

constexpr int32_t parse_number(const char *&p) {
  int32_t n = 0;
  for (; *p >= '0' && *p <= '9'; ++p) n = 10 * n + (*p - '0');
  return n;
}

constexpr int32_t four_digit(const char *text) {
  int32_t major = parse_number(text);
  if (*text == '.') ++text;
  int32_t minor = parse_number(text);
  return major * 1000 + minor * 10;
}

constexpr bool is_build_date(const char *d) {
  for (int i = 0; i < 8; i++)
    if (d[i] < '0' || d[i] > '9') return false;
  return d[8] == '\0';
}

static_assert(four_digit(TULVO_VERSION_NUMBER) >= 1000 && four_digit(TULVO_VERSION_NUMBER) <= 9990,
              "the version number must be major.minor with a major number of one digit");
static_assert(is_build_date(TULVO_BUILD_DATE), "the build date must be eight digits");

// "Copyright (C) ", the year of the build date, " Morva. All rights reserved.\n",
// made at compile time so that it is ready before any code runs.
struct protection_line {
  char text[64] = {};
};

constexpr protection_line make_protection_line() {
  protection_line line;
  int n = 0;
  for (const char *p = "Copyright (C) "; *p; ++p) line.text[n++] = *p;
  for (int i = 0; i < 4; i++) line.text[n++] = TULVO_BUILD_DATE[i];
  for (const char *p = " Morva. All rights reserved.\n"; *p; ++p) line.text[n++] = *p;
  return line;
}

constexpr protection_line protection = make_protection_line();

}  // namespace

const char VERSION_number[] = TULVO_VERSION_NUMBER;
const char VERSION_build_date[] = TULVO_BUILD_DATE;
const int32_t VERSION_four_digit = four_digit(TULVO_VERSION_NUMBER);
const char VERSION_identification[] = "%s for Linux on x86-64, Version " TULVO_VERSION_NUMBER
                                      " Build " TULVO_BUILD_DATE " (Morva) %s\n";
const char *const VERSION_protection_statement = protection.text;

const char *VERSION_Get_Info_String() { return VERSION_identification; }
const char *VERSION_Get_Protection_String() { return VERSION_protection_statement; }
