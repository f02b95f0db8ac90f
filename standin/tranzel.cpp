// Stand-in for the option-mapping tool tranzel, run as
//   tranzel -tw -lf|-lc -opts option...
// The installation carries no table of equivalent options for the other
// platform, so the tool says so and lists the options it was asked about.
// It always succeeds.

#include "toolkit.hpp"

#include <iostream>

namespace {
constexpr std::string_view tool = "tranzel";
}

int main(int argc, char **argv) {
  const auto words = standin::read_words(tool, argc, argv);
  if (!words)
    return 0;
  std::string_view language = "Fortran";
  standin::Words options;
  bool in_options = false;
  for (const auto &word : *words) {
    if (in_options)
      options.push_back(word);
    else if (word == "-opts")
      in_options = true;
    else if (word == "-lc")
      language = "C";
  }
  std::cout << tool << ": no mapping table for " << language
            << " options is installed; options given:";
  if (options.empty())
    std::cout << " (none)";
  for (const auto &option : options)
    std::cout << ' ' << option;
  std::cout << '\n';
  return 0;
}
