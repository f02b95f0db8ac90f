// The named places of the driver's internal errors: site::<name>, one per
// row of error_sites.def, is the module text and line its report shows.
// fatal (drvmsg.h) takes one.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

struct error_site {
  const char *module;  // the module text of the report
  int32_t line;        // the line the report names with it
};

namespace site {

#define ERROR_SITE(name, module, line) inline constexpr error_site name{module, line};
#include "driver/base/error_sites.def"
#undef ERROR_SITE

// The rows once more, for the check below.
inline constexpr error_site all[] = {
#define ERROR_SITE(name, module, line) {module, line},
#include "driver/base/error_sites.def"
#undef ERROR_SITE
};

constexpr bool places_are_distinct() {
  for (size_t i = 0; i < std::size(all); i++)
    for (size_t j = 0; j < i; j++)
      if (all[i].line == all[j].line && std::string_view(all[i].module) == all[j].module)
        return false;
  return true;
}
static_assert(places_are_distinct(),
              "two error sites name one module and line: a report must tell its place apart");

}  // namespace site
