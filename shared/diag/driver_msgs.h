// The driver component's messages by name: one enumerator per row of
// driver_msgs.def, named by its mnemonic and worth its message number, and
// the row's built-in text for checks made while compiling. Code names a
// driver message as msg::<mnemonic>; the number passes wherever the engine
// takes one (diags[], DIAG_Message), but no bare number passes for a name.
#pragma once

#include <cstdint>

namespace msg {

#define DRIVER_MSG(num, id, mn, sev, grp, text) mn = num,
enum number : int32_t {
#include "diag/driver_msgs.def"
};
#undef DRIVER_MSG

struct text_row {
  number n;
  const char *text;
};

#define DRIVER_MSG(num, id, mn, sev, grp, text) {mn, text},
inline constexpr text_row text_rows[] = {
#include "diag/driver_msgs.def"
};
#undef DRIVER_MSG

// The built-in text of message m; null for a number that is no driver row.
constexpr const char *text(number m) {
  for (const text_row &r : text_rows)
    if (r.n == m) return r.text;
  return nullptr;
}

}  // namespace msg
