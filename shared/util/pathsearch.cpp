// The PATH walk: the first element that holds an executable of that name.
// Its callers are the driver's own directory (driver/host/host_setup) and
// the banner.

#include "util/pathsearch.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstring>

#include "env/env_vars.h"

namespace {

bool is_executable_file(const std::string &path) {
  struct stat st;
  return access(path.c_str(), X_OK) == 0 && stat(path.c_str(), &st) == 0 && !S_ISDIR(st.st_mode);
}

}  // namespace

std::string path_element_holding(const char *name, bool absolute_only) {
  const char *path = env_value(env_var::path);
  if (path == nullptr) return {};
  for (const char *p = path;; p++) {
    const char *colon = std::strchr(p, ':');
    std::string element(p, colon != nullptr ? static_cast<size_t>(colon - p) : std::strlen(p));
    bool eligible = !element.empty() && (!absolute_only || element[0] == '/');
    if (eligible && is_executable_file(element + "/" + name)) return element;
    if (colon == nullptr) return {};
    p = colon;
  }
}
