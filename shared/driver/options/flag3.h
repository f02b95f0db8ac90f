// The type of a tri-state option global: off, on, or not given (the
// values are tri_state in options.h). Apart from the option table so that
// the per-target defaults (target_values) declare theirs without it.
#pragma once

#include <cstdint>

using flag3 = uint8_t;
