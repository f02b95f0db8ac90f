// The banner's lines: the package id read from the support file of the
// installation the driver on PATH belongs to, then the identification and
// protection texts of version/version. host/version.cpp prints it.

#include "util/banner.h"

#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "util/pathsearch.h"
#include "version/version.h"

namespace {

constexpr const char kPackageKey[] = "Package ID:";

// The directory on PATH that holds the driver program `name`, or "." when
// none does. Only absolute elements count: a relative or empty one would
// make the banner read a file that the current directory supplies.
std::string driver_program_dir(const char *name) {
  std::string element = path_element_holding(name, true);
  return !element.empty() ? element : ".";
}

}  // namespace

std::string BANNER_Version_Package_Id(bool fortran) {
  std::string file = driver_program_dir(fortran ? "tulvo" : "vocc") + "/../.." + "/Documentation/" +
                     (fortran ? "fsupport" : "csupport");
  std::ifstream f(file);
  std::string line;
  while (std::getline(f, line)) {
    if (!line.starts_with(kPackageKey)) continue;
    size_t from = line.find_first_not_of(" \t", std::strlen(kPackageKey));
    return from != std::string::npos ? line.substr(from) : std::string();
  }
  return {};
}

void BANNER_Print(const char *product, int language, FILE *stream) {
  const char *format = VERSION_Get_Info_String();
  bool fortran = language == 2 || (language == 0 && std::strstr(format, "Fortran") != nullptr);
  std::string id = BANNER_Version_Package_Id(fortran);
  if (id.empty() && language == 0) id = BANNER_Version_Package_Id(!fortran);
  std::string text = id.empty() ? "" : "Package ID: " + id;
  if (product == nullptr) product = "";
  // The whole line, however long the product name and package id are.
  int n = std::snprintf(nullptr, 0, format, product, text.c_str());
  if (n > 0) {
    std::vector<char> line(static_cast<size_t>(n) + 1);
    std::snprintf(line.data(), line.size(), format, product, text.c_str());
    std::fputs(line.data(), stream);
  }
  std::fputs(VERSION_Get_Protection_String(), stream);
  std::fflush(stream);
}
