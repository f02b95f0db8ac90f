// Argument files: the one a stand-in is given (read_words of toolkit.hpp,
// one word a line, as the driver writes it) and the one it hands a helper
// whose command is long, in GNU syntax. Nothing here ends the process.
#pragma once

#include "toolkit.hpp"

#include <cstddef>
#include <string>
#include <string_view>

namespace standin {

// Above this many bytes of arguments a helper gets its words through a
// response file: far below the kernel's limit on an exec's arguments and
// environment (2 MiB with the usual stack) and below the largest single
// word it takes (128 KiB). Shorter commands stay on the command line.
constexpr size_t response_file_threshold = 64 * 1024;

// The bytes a command takes of the kernel's limit: each word, its end and
// its pointer.
size_t argument_bytes(const Words &argv);

// A word as the GNU tools read it back from "@file": they split at white
// space and take quotes and backslashes as quoting, so each of those is
// escaped by a backslash; an empty word is a pair of quotes.
std::string response_file_word(std::string_view word);

// Writes every word after the program's name into `file`, one a line;
// false when it cannot, which is reported.
bool write_response_file(std::string_view tool, const TempFile &file,
                         const Words &argv);

} // namespace standin
