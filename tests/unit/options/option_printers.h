// How GoogleTest shows the enumerated fields of an option entry in a
// failure: by the names of options.h ("arg_form::joined"), not as bytes.
#pragma once

#include <cstddef>
#include <ostream>

#include "driver/options/options.h"

// names[i] is the enumerator of value i.
template <typename E, size_t N>
void print_enumerator(const char *type, const char *const (&names)[N], E value, std::ostream *os) {
  const auto i = static_cast<unsigned>(value);
  if (i < N) {
    *os << type << "::" << names[i];
  } else {
    *os << type << "(" << i << ")";
  }
}

inline void PrintTo(arg_form f, std::ostream *os) {
  static constexpr const char *names[] = {
      "no_arg",           "joined_or_missing",      "separate_or_missing",        "joined",
      "separate",         "joined_or_separate",     "keyword_joined_or_separate", "keyword_joined",
      "keyword_separate", "keyword_prefix_separate"};
  print_enumerator("arg_form", names, f, os);
}

inline void PrintTo(accepted_arg a, std::ostream *os) {
  static constexpr const char *names[] = {"none", "option_or_none", "number", "text"};
  print_enumerator("accepted_arg", names, a, os);
}

inline void PrintTo(name_match m, std::ostream *os) {
  static constexpr const char *names[] = {"whole", "abbrev", "caseblind_abbrev"};
  print_enumerator("name_match", names, m, os);
}

inline void PrintTo(availability a, std::ostream *os) {
  static constexpr const char *names[] = {"ignored",   "unsupported", "deprecated", "refused",
                                          "supported", "only_64bit",  "only_32bit"};
  print_enumerator("availability", names, a, os);
}
