// The ways a user chooses an entry of the option table on the command line,
// for the tests that read every entry as typed.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "driver/options/options.h"

// The ways of choosing an entry on the command line, none for an entry that
// takes a text or is dropped; a number argument is `number`, and a form
// whose number may be missing is spelled both ways.
inline std::vector<std::vector<std::string>> spellings_of(const option_rec &e, int32_t number) {
  if (e.avail != availability::supported && e.avail != availability::deprecated &&
      e.avail != availability::only_64bit)
    return {};
  const std::string name = std::string("-") + e.name;
  const std::string_view last =
      e.name_len > 0 ? std::string_view(e.name).substr(e.name_len - 1) : "";
  const std::string joiner = last == "=" || last == ":" ? "" : "=";
  const std::string numbered = name + joiner + std::to_string(number);
  const bool takes_number = e.arg_type == accepted_arg::number;
  switch (e.arg_kind) {
    case arg_form::no_arg: return {{name}};
    case arg_form::joined_or_missing:
      if (takes_number) return {{name}, {numbered}};
      return {{name}};
    case arg_form::separate_or_missing:
      if (takes_number) return {{name}, {name, std::to_string(number)}};
      return {{name}};
    case arg_form::keyword_joined: return {{name + joiner + e.arg_keyword}};
    case arg_form::keyword_joined_or_separate:
    case arg_form::keyword_separate:
    case arg_form::keyword_prefix_separate: return {{name, e.arg_keyword}};
    case arg_form::joined:
    case arg_form::joined_or_separate:
      if (takes_number) return {{numbered}};
      return {};
    case arg_form::separate:
      if (takes_number) return {{name, std::to_string(number)}};
      return {};
  }
  return {};
}
