// A helper's private output: the file a command names is written by the
// helper into the run's scratch directory, and put in place from there
// (place_output.hpp) only once the helper has succeeded, so that a helper
// cut short, or one that ran on, never writes the user's file. run.cpp
// uses it; nothing here ends the process but a signal that came.
#pragma once

#include "toolkit.hpp"

#include <cstddef>
#include <string>
#include <string_view>

namespace standin {

// Where the helper writes the file the command names: a file of the same
// name in the run's scratch directory. None (empty) without one, or for
// standard output ("-"): the helper then writes where the command says.
std::string private_output(const Words &argv, const RunOptions &options);

// Puts the file word `output_word` of the command names in place from the
// helper's private one; false when it cannot, which is reported (a helper
// that wrote none too).
bool place_output(std::string_view tool, const Words &argv,
                  const std::string &output, size_t output_word);

} // namespace standin
