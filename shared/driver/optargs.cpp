// The keyword lookup and the list splitting of the keyword options.
#include "driver/optargs.h"

#include <cstring>

#include "driver/drvmsg.h"
#include "driver/handler_entry.h"

namespace {

constexpr char fold(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

// A keyword that is a case-blind prefix of an earlier one could never be
// reached by its exact text's length rule; the tables must not hold one.
constexpr bool folded_prefix(const char *p, const char *of) {
  for (; *p; ++p, ++of)
    if (*of == '\0' || fold(*p) != fold(*of)) return false;
  return true;
}

template <size_t N>
constexpr bool no_prefix_of_earlier(const char *const (&table)[N]) {
  for (size_t i = 0; i < N; ++i)
    for (size_t j = 0; j < i; ++j)
      if (table[i] && table[j] && folded_prefix(table[i], table[j])) return false;
  return true;
}

#define OPTARGS_BEGIN(t, n) static_assert(no_prefix_of_earlier(optargs_##t##_args));
#define GLOBARGS_BEGIN(t, n) static_assert(no_prefix_of_earlier(t##_arg));
#define OPTARG(t, id, text)
#define OPTARGS_END(t)
#include "driver/optargs.def"
#undef OPTARGS_BEGIN
#undef GLOBARGS_BEGIN
#undef OPTARG
#undef OPTARGS_END

}  // namespace

void optargs_split_list(const char *text, argvect &items) {
  if (text == nullptr) return;
  char *copy = drv_strdup(text);
  char *start = copy;
  for (char *p = copy; *p; ++p) {
    if (*p == ',' && (p == copy || p[-1] != '\\')) {
      *p = '\0';
      v_add_member(items, start, MT_OPTION);  // an empty item is not added
      start = p + 1;
    }
  }
  v_add_member(items, start, MT_OPTION);
}

int32_t optargs_lookup(char *text, const char *const *table, int32_t count, int32_t index) {
  for (char *p = text; *p; ++p)
    if (*p == '-') *p = '_';
  const size_t len = std::strlen(text);
  int32_t found = -1;
  for (int32_t i = 0; i < count; ++i) {
    const char *keyword = table[i];
    if (keyword == nullptr || host_strnicmp(text, keyword, len) != 0) continue;
    if (found >= 0) cmdline_error(5081, text, "-", entry_name(index));
    found = i;
    if (std::strlen(keyword) == len) break;  // an exact keyword wins
  }
  if (found < 0) optargs_unrecognized(text, index);
  return found;
}

int32_t optargs_find_exact(const char *text, const char *const *table, int32_t count) {
  for (int32_t i = 0; i < count; ++i)
    if (table[i] && host_stricmp(text, table[i]) == 0) return i;
  return -1;
}

void optargs_unrecognized(const char *text, int32_t index) {
  cmdline_error(5107, text, "-", entry_name(index));
}
