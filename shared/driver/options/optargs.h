// The keyword tables of the keyword options and the one lookup every
// keyword handler uses: any unambiguous prefix, compared without regard to
// case after every "-" has become "_", and without regard to the
// separators when nothing matches as written.
#pragma once

#include <cstdint>
#include <iterator>

#include "driver/base/argvects.h"

// The tables: optargs_<t>_args with optargs_<t>_numargs, and the tables of
// single-keyword settings <t>_arg with <t>_numarg, whose slot 0 is null.
#define OPTARGS_BEGIN(t, n) inline constexpr const char *optargs_##t##_args[] = {
#define GLOBARGS_BEGIN(t, n) inline constexpr const char *t##_arg[] = {
#define OPTARG(t, id, text) text,
#define OPTARGS_END(t)                                                                             \
  }                                                                                                \
  ;
#include "driver/options/optargs.def"
#undef OPTARGS_BEGIN
#undef GLOBARGS_BEGIN
#undef OPTARG
#undef OPTARGS_END

// Each table's count, and the index of each keyword by name:
// check_kw::bounds is 3.
#define OPTARGS_BEGIN(t, n)                                                                        \
  inline constexpr int32_t optargs_##t##_numargs = n;                                              \
  static_assert(std::size(optargs_##t##_args) == n);                                               \
  enum class t##_kw : int32_t {
#define GLOBARGS_BEGIN(t, n)                                                                       \
  inline constexpr int32_t t##_numarg = n;                                                         \
  static_assert(std::size(t##_arg) == n);                                                          \
  enum class t##_kw : int32_t {
#define OPTARG(t, id, text) id,
#define OPTARGS_END(t)                                                                             \
  }                                                                                                \
  ;
#include "driver/options/optargs.def"
#undef OPTARGS_BEGIN
#undef GLOBARGS_BEGIN
#undef OPTARG
#undef OPTARGS_END

// Splits a list argument into items of this kind at every "," not preceded
// by a backslash (the backslash stays); empty items are dropped. The items
// are pieces of a private copy of the text.
void optargs_split_list(const char *text, argvect &items, int32_t kind = MT_OPTION);

// Calls `act` (char *item) on each item of a list argument in turn; the
// items belong to the caller, who may rewrite them.
template <typename Act> void optargs_for_each_item(const char *text, Act act) {
  argvect items;
  v_init(items);
  optargs_split_list(text, items);
  for (int32_t i = 0; i < items.cnt; ++i) act(items.items[i]);
  v_free(items);
}

// Looks one keyword up in a table for the option of entry `index`. The
// text is rewritten in place ("-" becomes "_") and matches a keyword it is
// a case-blind prefix of; when it matches none, it is tried again with "_"
// and "." left out on both sides. Ambiguous text is error
// msg::ambiguous_argument_specified and unknown text error
// msg::unknown_argument_for_option; both end the run with status 1.
int32_t optargs_lookup(char *text, const char *const *table, int32_t count, int32_t index);

// A whole keyword compared without regard to case, with no abbreviation:
// its index, or -1.
int32_t optargs_find_exact(const char *text, const char *const *table, int32_t count);

// Error msg::unknown_argument_for_option for a keyword the table has but the
// handler refuses.
[[noreturn]] void optargs_unrecognized(const char *text, int32_t index);
