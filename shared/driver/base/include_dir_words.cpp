// The "-I" words of include directories: one directory as a "-I" word, the
// same only when the directory exists, and a colon-separated list of
// directories.

#include "driver/base/include_dir_words.h"

#include <cstring>

#include "driver/base/strings_paths.h"

void add_sys_include_fe_option(argvect &v, const char *dir, int32_t) {
  if (dir == nullptr || dir[0] == '\0') return;
  v_add_member(v, concat("-I", dir), MT_OPTION);
}

void add_sys_include_if_exists(argvect &v, const char *dir, int32_t system_dir) {
  if (dir == nullptr || dir[0] == '\0' || !dir_exists(dir)) return;
  add_sys_include_fe_option(v, dir, system_dir);
}

void add_path_include_option(argvect &v, const char *dirs, int32_t system_dir) {
  if (dirs == nullptr) return;
  for (const char *p = dirs; *p != '\0';) {
    const char *colon = std::strchr(p, ':');
    size_t len = colon != nullptr ? static_cast<size_t>(colon - p) : std::strlen(p);
    if (len > 0) {
      char *dir = pool_alloc(len + 1);
      std::memcpy(dir, p, len);
      dir[len] = '\0';
      add_sys_include_fe_option(v, dir, system_dir);
    }
    if (colon == nullptr) break;
    p = colon + 1;
  }
}
