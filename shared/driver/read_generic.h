// State and shared steps of the generic option handlers (flags,
// enumerations, values, names, toggles and the phase options).
#pragma once

#include <cstdint>

// Set by every IPO value option ("-ipo", "-ipo-jobs", "-ipo-separate").
extern int32_t options_ipo_mo_val_seen;

// The value parse of the numeric-value entries: the argument (null or empty
// for none) checked against the entry's maximum and default, with the
// warnings for a bad or out-of-range value; returns the value to store.
int32_t parse_option_value(const char *arg, int32_t index);
