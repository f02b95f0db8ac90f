// Putting an output in place under the name it was given, in the form that
// suits what the name is (README.md says how): a regular file, or a name
// that is not there, is replaced by a new file renamed over it; a device, a
// pipe with a reader, or a name that stands for a descriptor is written
// where it is; a directory is refused. write_file and copy_stream of
// toolkit.hpp are its public face; a helper's output, written privately
// first, is placed by private_output.hpp.
#pragma once

#include <string>
#include <string_view>

namespace standin {

// An output's content: the text, or all that a descriptor holds.
struct Content {
  std::string_view text = {};
  int fd = -1;                // read to its end in place of the text
  std::string_view from = {}; // the descriptor's file, named when a read fails
};

// Puts the content in place under `name`; false when it cannot, which is
// reported ("tool: can't create NAME: ..."). A run already cut short by a
// signal, or cut short meanwhile, ends the process by that signal and
// writes nothing.
bool put_output(std::string_view tool, const std::string &name,
                const Content &content);

// Whether the name reaches its file through a descriptor of the process
// (/dev/stdout, /dev/fd/N, /proc/self/fd/N, or a link to one of them);
// nothing is reported.
bool names_a_descriptor(const std::string &name);

} // namespace standin
