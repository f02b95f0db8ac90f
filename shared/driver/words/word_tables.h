// What the front-end and back-end word builders share: the value-table
// lookup that their steps use, the floating-point speculation names both
// families spell, and the OpenMP mode both test.
#pragma once

#include <cstddef>
#include <cstdint>

#include "driver/base/drvmsg.h"
#include "driver/options/options.h"

// The speculation modes of OPT_fp_speculation_val by setting; entry 0 unused.
inline constexpr const char *fp_speculation_arg[] = {nullptr, "FAST", "SAFE", "STRICT", "OFF"};

// The entry of a value table by index; a null entry joins as the empty
// text. An index outside the table is the internal error `where`, which
// ends the run with status 1.
template <size_t N>
const char *entry_of(const char *const (&table)[N], int32_t index, error_site where) {
  if (index < 0 || static_cast<size_t>(index) >= N) fatal(where);
  return table[index] != nullptr ? table[index] : "";
}

// Whether OpenMP runs distributed, with or without profiling.
inline bool distributed_openmp() {
  return OPT_openmp_val == openmp_mode::kolvet || OPT_openmp_val == openmp_mode::kolvet_profile;
}
