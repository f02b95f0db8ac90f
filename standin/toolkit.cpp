// The stand-ins' reports and word helpers (toolkit.hpp). The other public
// services have their own files: end_with_driver signals.cpp, read_words
// response_file.cpp, run run.cpp, TempFile temporaries.cpp, write_file and
// copy_stream place_output.cpp.

#include "toolkit.hpp"

#include <iostream>

namespace standin {

void report(std::string_view tool, std::string_view message) {
  std::cerr << tool << ": " << message << '\n';
}

void report_killed(std::string_view tool, std::string_view helper, int sig) {
  report(tool,
         std::string(helper) + " was killed by signal " + std::to_string(sig));
}

bool starts_with(std::string_view text, std::string_view prefix) {
  return text.substr(0, prefix.size()) == prefix;
}

std::optional<std::string> value_after(std::string_view word,
                                       std::string_view prefix) {
  if (!starts_with(word, prefix))
    return std::nullopt;
  return std::string(word.substr(prefix.size()));
}

std::string_view suffix_of(std::string_view path) {
  const auto slash = path.rfind('/');
  const auto base =
      slash == std::string_view::npos ? path : path.substr(slash + 1);
  const auto dot = base.rfind('.');
  if (dot == std::string_view::npos || dot == 0)
    return {};
  return base.substr(dot + 1);
}

} // namespace standin
