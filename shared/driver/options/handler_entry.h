// Small accessors the option handlers use to read their own entry of the
// option table: its targets, its name and its value.
#pragma once

#include <cstdint>

#include "driver/base/argvects.h"
#include "driver/base/drvmsg.h"
#include "driver/base/strings_paths.h"
#include "driver/options/options.h"

inline const option_rec &entry_of(int32_t index) { return options[index]; }
inline const char *entry_name(int32_t index) { return options[index].name; }

inline argvect &target_vector(int32_t index) {
  return *static_cast<argvect *>(options[index].target);
}
inline uint8_t &target_byte(int32_t index) {
  return *static_cast<uint8_t *>(options[index].target);
}
inline uint8_t &target2_byte(int32_t index) {
  return *static_cast<uint8_t *>(options[index].target2);
}
inline int32_t &target_int(int32_t index) { return *static_cast<int32_t *>(options[index].target); }
inline int32_t &target2_int(int32_t index) {
  return *static_cast<int32_t *>(options[index].target2);
}
inline const char *&target_text(int32_t index) {
  return *static_cast<const char **>(options[index].target);
}
inline uint8_t entry_value_byte(int32_t index) {
  return static_cast<uint8_t>(options[index].value & 0xff);
}

inline bool is_empty(const char *arg) { return arg == nullptr || *arg == '\0'; }
// The argument text, with the empty text for an argument the form lacks.
inline const char *or_empty(const char *arg) { return arg != nullptr ? arg : ""; }
inline bool name_begins_with(int32_t index, const char *prefix) {
  const char *name = options[index].name;
  while (*prefix)
    if (*name++ != *prefix++) return false;
  return true;
}

// A table fault that no command line can reach: the internal error at the
// handler's site.
inline void entry_check(bool ok, error_site where) {
  if (!ok) fatal(where);
}
