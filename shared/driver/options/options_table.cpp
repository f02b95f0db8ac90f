// The option table, its first-character index and the option globals with
// their registry, all expanded from the .def files of this folder (the
// table's rows are written at build time from options_catalog.txt). The
// records are constant-initialised: building them costs nothing at start-up.
#include "driver/options/options.h"

#include <array>
#include <cstddef>
#include <string_view>

#include "driver/options/optvalue.h"

// The option globals: tri-states start "not given", everything
// else at zero; init_options gives each the reset value of its kind
// before any option is read. The declaration macros of options.h make
// way for the definitions.
#undef OPTGLOB_flag
#undef OPTGLOB_flag3
#undef OPTGLOB_val
#undef OPTGLOB_name
#undef OPTGLOB_string
#undef OPTGLOB_vector
#define OPTGLOB_flag(g) uint8_t g;
#define OPTGLOB_flag3(g) flag3 g = tri_state::not_given;
#define OPTGLOB_val(g) int32_t g;
#define OPTGLOB_name(g) const char *g;
#define OPTGLOB_string(g) const char *g;
#define OPTGLOB_vector(g) argvect g;
#define OPTGLOB(kind, g) OPTGLOB_##kind(g)
#include "driver/options/option_globals.def"
#undef OPTGLOB
#undef OPTGLOB_flag
#undef OPTGLOB_flag3
#undef OPTGLOB_val
#undef OPTGLOB_name
#undef OPTGLOB_string
#undef OPTGLOB_vector

// The kinds as the registry codes them.
#define OPTGLOB_KIND_flag TK_FLAG
#define OPTGLOB_KIND_flag3 TK_FLAG3
#define OPTGLOB_KIND_val TK_VAL
#define OPTGLOB_KIND_name TK_NAME
#define OPTGLOB_KIND_string TK_STRING
#define OPTGLOB_KIND_vector TK_VECTOR

constinit const optglob_rec optglobs[] = {
#define OPTGLOB(kind, g) {&g, OPTGLOB_KIND_##kind},
#include "driver/options/option_globals.def"
#undef OPTGLOB
};
const int32_t optglobs_max = sizeof(optglobs) / sizeof(optglobs[0]);

// The empty entries that open and close the table: they match no word.
#define OPTION_EMPTY                                                                               \
  {                                                                                                \
    "", 0, "", 0, Read_Unknown_Option, TK_NONE, nullptr, TK_NONE, nullptr, accepted_arg::none, 0,  \
        name_match::whole, arg_form::no_arg, availability::ignored, 0, 0, 0                        \
  }

constinit option_rec options[] = {
    // clang-format off
    OPTION_EMPTY,
#define OPTION(name, keyword, handler, tk, target, tk2, target2, arg_type, value, mode, form, avail, tag, freq, \
               fexcl)                                                                                          \
  {name, sizeof(name) - 1, keyword, sizeof(keyword) - 1, handler, tk,    target, tk2,  target2,                \
   arg_type, value, mode, form, avail, tag, freq, fexcl},
#include "driver/options/options.def"
#undef OPTION
    OPTION_EMPTY,
    // clang-format on
};
const int32_t options_max = sizeof(options) / sizeof(options[0]);

// The rows a second time, as a constant array of the fields that the
// matcher's walk depends on, so that the rules below are proved when this
// file compiles (the table itself holds addresses of globals and handlers).
namespace {

struct row_shape {
  std::string_view name;
  std::string_view keyword;
  arg_form form;
  accepted_arg type;
};

constexpr row_shape rows[] = {
#define OPTION(name, keyword, handler, tk, target, tk2, target2, arg_type, value, mode, form,      \
               avail, tag, freq, fexcl)                                                            \
  {name, keyword, form, arg_type},
#include "driver/options/options.def"
#undef OPTION
};
constexpr size_t row_count = sizeof(rows) / sizeof(rows[0]);

constexpr char first_char(const row_shape &r) { return r.name.empty() ? '\0' : r.name[0]; }

// An empty name ends the walk of a group: only the closing entries have one.
constexpr bool no_name_is_empty() {
  for (const row_shape &r : rows)
    if (r.name.empty()) return false;
  return true;
}
static_assert(no_name_is_empty(),
              "only the entries that open and close the table have an empty name");

// options_index holds the first entry of a first character, and the
// matcher stops at the first entry of another one.
constexpr bool groups_are_contiguous() {
  bool seen[256] = {};
  for (size_t i = 0; i < row_count; ++i) {
    if (i > 0 && first_char(rows[i - 1]) == first_char(rows[i])) continue;
    const auto c = static_cast<unsigned char>(first_char(rows[i]));
    if (seen[c]) return false;
    seen[c] = true;
  }
  return true;
}
static_assert(groups_are_contiguous(),
              "the entries whose names begin with one character must be one contiguous group");

// The first entry of each first character, counted in `options`, whose
// opening empty entry comes before the rows; the closing empty entry fills
// the slot of code 0, and a character without entries holds 0. Made when
// this file compiles, not at every start.
constexpr std::array<int32_t, 256> first_entries() {
  std::array<int32_t, 256> index{};
  unsigned char previous = 0;
  for (size_t i = 0; i < row_count; ++i) {
    const auto c = static_cast<unsigned char>(first_char(rows[i]));
    if (c != previous) index[c] = static_cast<int32_t>(i + 1);
    previous = c;
  }
  index[0] = static_cast<int32_t>(row_count + 1);
  return index;
}

// The first entry that fits a word wins, so the longest name must be tried
// first: "opt-report" before "o".
constexpr bool names_precede_their_prefixes() {
  for (size_t i = 0; i < row_count; ++i)
    for (size_t j = i + 1; j < row_count && first_char(rows[j]) == first_char(rows[i]); ++j)
      if (rows[j].name.size() > rows[i].name.size() && rows[j].name.starts_with(rows[i].name))
        return false;
  return true;
}
static_assert(names_precede_their_prefixes(),
              "a name must come before every shorter name that begins it");

// The matcher compares the keyword of the keyword forms only, and the
// argument type of the forms that take an argument.
constexpr bool fields_agree_with_form() {
  for (const row_shape &r : rows) {
    if (is_keyword_form(r.form) != !r.keyword.empty()) return false;
    if ((r.form == arg_form::no_arg) != (r.type == accepted_arg::none)) return false;
  }
  return true;
}
static_assert(
    fields_agree_with_form(),
    "an entry has a keyword exactly when its form is a keyword form, and an argument type exactly when "
    "its form takes an argument");

}  // namespace

static_assert(row_count + 2 == sizeof(options) / sizeof(options[0]),
              "the rows and the table hold the same entries of options.def");
extern constinit const std::array<int32_t, 256> options_index = first_entries();
