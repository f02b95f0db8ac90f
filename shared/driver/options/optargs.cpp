// The keyword lookup and the list splitting of the keyword options.
#include "driver/options/optargs.h"

#include <initializer_list>

#include "driver/base/drvmsg.h"
#include "driver/options/handler_entry.h"

namespace {

constexpr char fold(char c) {
  return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

constexpr bool is_separator(char c) { return c == '_' || c == '.'; }

// How a text compares with a keyword, without regard to case: not at all,
// as a prefix of it, or as the whole keyword. The separator-blind form
// leaves every "_" and "." out on both sides.
enum class Match { none, prefix, whole };

constexpr Match compare_keyword(const char *text, const char *keyword, bool separator_blind) {
  for (;; ++text, ++keyword) {
    if (separator_blind) {
      while (is_separator(*text)) ++text;
      while (is_separator(*keyword)) ++keyword;
    }
    if (*text == '\0') return *keyword == '\0' ? Match::whole : Match::prefix;
    if (fold(*text) != fold(*keyword)) return Match::none;  // also where the keyword ends
  }
}

// A keyword that is a prefix of an earlier one, in either form of the
// comparison, could never be reached by its whole text: the walk would find
// the earlier one first and call the text ambiguous. The tables hold none.
template <size_t N> constexpr bool no_prefix_of_earlier(const char *const (&table)[N]) {
  for (size_t i = 0; i < N; ++i)
    for (size_t j = 0; j < i; ++j)
      if (table[i] && table[j])
        for (bool blind : {false, true})
          if (compare_keyword(table[i], table[j], blind) != Match::none) return false;
  return true;
}

#define OPTARGS_BEGIN(t, n) static_assert(no_prefix_of_earlier(optargs_##t##_args));
#define GLOBARGS_BEGIN(t, n) static_assert(no_prefix_of_earlier(t##_arg));
#define OPTARG(t, id, text)
#define OPTARGS_END(t)
#include "driver/options/optargs.def"
#undef OPTARGS_BEGIN
#undef GLOBARGS_BEGIN
#undef OPTARG
#undef OPTARGS_END

// One walk of the table: the index of the one keyword the text matches, or
// -1. A second match is error msg::ambiguous_argument_specified; a whole
// keyword ends the walk at once.
int32_t walk_table(const char *text, const char *const *table, int32_t count, int32_t index,
                   bool separator_blind) {
  int32_t found = -1;
  for (int32_t i = 0; i < count; ++i) {
    if (table[i] == nullptr) continue;
    const Match m = compare_keyword(text, table[i], separator_blind);
    if (m == Match::none) continue;
    if (found >= 0) cmdline_error(msg::ambiguous_argument_specified, text, "-", entry_name(index));
    found = i;
    if (m == Match::whole) break;
  }
  return found;
}

}  // namespace

void optargs_split_list(const char *text, argvect &items, int32_t kind) {
  if (text == nullptr) return;
  char *copy = drv_strdup(text);
  char *start = copy;
  for (char *p = copy; *p; ++p) {
    if (*p == ',' && (p == copy || p[-1] != '\\')) {
      *p = '\0';
      v_add_member(items, start, kind);  // an empty item is not added
      start = p + 1;
    }
  }
  v_add_member(items, start, kind);
}

int32_t optargs_lookup(char *text, const char *const *table, int32_t count, int32_t index) {
  for (char *p = text; *p; ++p)
    if (*p == '-') *p = '_';
  int32_t found = walk_table(text, table, count, index, false);
  // A text that names no keyword as written may still name one with its
  // separators put differently: no_underscore is nounderscore, SSE4_1 is
  // SSE4.1. The text itself stays as typed.
  if (found < 0) found = walk_table(text, table, count, index, true);
  if (found < 0) optargs_unrecognized(text, index);
  return found;
}

int32_t optargs_find_exact(const char *text, const char *const *table, int32_t count) {
  for (int32_t i = 0; i < count; ++i)
    if (table[i] && host_stricmp(text, table[i]) == 0) return i;
  return -1;
}

void optargs_unrecognized(const char *text, int32_t index) {
  cmdline_error(msg::unknown_argument_for_option, text, "-", entry_name(index));
}
