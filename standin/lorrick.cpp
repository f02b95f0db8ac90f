// Stand-in for the line-profiling tool lorrick, run as
//   lorrick -l [options] compiler-assembly output-assembly
// It reads the compiler proper's assembly file and writes the assembly that
// the driver assembles. This stand-in adds no counters: the output is the
// input unchanged. The options before the two files are accepted and
// ignored.
//
// Exit status: 0 success, 1 failure.

#include "toolkit.hpp"

namespace {
constexpr std::string_view tool = "lorrick";
}

int main(int argc, char **argv) {
  const auto words = standin::read_words(tool, argc, argv);
  if (!words)
    return 1;
  if (words->size() < 2) {
    standin::report(tool, "expected an input and an output assembly file");
    return 1;
  }
  const auto &input = (*words)[words->size() - 2];
  const auto &output = words->back();
  return standin::copy_stream(tool, input, output) ? 0 : 1;
}
