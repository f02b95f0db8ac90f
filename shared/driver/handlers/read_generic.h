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

// A number read as strtol with base 0 would, in 64 bits. `in_range` is
// false when the number does not fit 32 bits.
struct number_read {
  int64_t value;
  const char *end;
  bool in_range;
};
number_read read_number(const char *text);

// Whether one of the first two characters of a numeric argument is a digit,
// as the matcher's type check ensures.
bool digit_leads(const char *text);

// Stores an enumerated setting and the option text (name and argument) that
// chose it; changing an earlier choice draws warning
// msg::overriding_option1_with_option2arg3.
void store_choice(const char *&text, int32_t &current, int32_t value, const char *arg,
                  int32_t index);

// Stores a setting whose option text is the entry's name alone. Changing an
// earlier choice draws warning msg::overriding_option1_with_option2, or, when
// `earlier_wins`, msg::option1_no_effect_due_to_option2 and the earlier
// choice stays.
void store_named_choice(const char *&text, int32_t &current, int32_t value, int32_t index,
                        bool earlier_wins);

// Stores an output name with its mode: 1 for none (an empty argument), 2
// for a file, 3 for a directory; naming one again draws warning
// msg::overriding_option1arg2_with_option3arg4.
void store_output_path(const char *&name, int32_t &mode, const char *arg, int32_t index);
