// The driver's version texts, drawn from the build's numbers in
// version/version.h, and the banner printed through util/banner. The
// version line, "--version" and the compiler proper's words use them.

#include "driver/host/version.h"

#include <string>

#include "driver/base/globals.h"
#include "util/banner.h"
#include "version/version.h"

const char *version_stamp_string() {
  static const std::string stamp = std::string("Version ") + VERSION_number + " ";
  return stamp.c_str();
}

const char *version_minor_stamp_string() {
  static const std::string stamp = VERSION_build_date;
  return stamp.c_str();
}

const char *version_string() {
  static const std::string number = std::to_string(VERSION_four_digit);
  return number.c_str();
}

// The compiler proper checks the same number the driver reports.
const char *version_check_string() { return version_string(); }

const char *version_protection_string() {
  static const std::string line = VERSION_Get_Protection_String();
  return line.c_str();
}

void host_print_version_banner(const char *product) { print_version_banner(product, stderr); }

void print_version_banner(const char *product, FILE *stream) {
  BANNER_Print(product, is_fortran_driver() ? 2 : 1, stream);
  std::fflush(stream);
}
