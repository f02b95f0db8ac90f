// Argument files, read and written (response_file.hpp, and read_words of
// toolkit.hpp). The helper that reads a written one is run by run.cpp.

#include "response_file.hpp"

#include "descriptors.hpp"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <fstream>

namespace standin {

size_t argument_bytes(const Words &argv) {
  size_t bytes = 0;
  for (const auto &word : argv)
    bytes += word.size() + 1 + sizeof(char *);
  return bytes;
}

// A word as the GNU tools read it back from "@file": they split at white
// space and take quotes and backslashes as quoting, so each of those is
// escaped by a backslash; an empty word is a pair of quotes.
std::string response_file_word(std::string_view word) {
  if (word.empty())
    return "\"\"";
  std::string escaped;
  escaped.reserve(word.size() + 1);
  for (const char c : word) {
    if (std::string_view(" \t\n\v\f\r'\"\\").find(c) != std::string_view::npos)
      escaped += '\\';
    escaped += c;
  }
  return escaped;
}

bool write_response_file(std::string_view tool, const TempFile &file,
                         const Words &argv) {
  std::string text;
  for (size_t i = 1; i < argv.size(); ++i)
    text += response_file_word(argv[i]) + "\n";
  const FileSizeSignalIgnored no_size_signal;
  Descriptor fd(::open(file.path().c_str(), O_WRONLY | O_TRUNC | O_CLOEXEC));
  const bool written =
      fd.get() >= 0 && write_all(fd.get(), text.data(), text.size());
  const int write_errno = errno;
  if (!written)
    report(tool, "cannot write response file '" + file.path() +
                     "': " + std::strerror(write_errno));
  return written;
}

std::optional<Words> read_words(std::string_view tool, int argc, char **argv) {
  Words words;
  if (argc == 2 && argv[1][0] == '@') {
    const std::string path = argv[1] + 1;
    std::ifstream in(path);
    if (!in) {
      report(tool, "cannot read argument file '" + path + "': " + errno_text());
      return std::nullopt;
    }
    for (std::string line; std::getline(in, line);)
      if (!line.empty())
        words.push_back(line);
    return words;
  }
  for (int i = 1; i < argc; ++i)
    words.emplace_back(argv[i]);
  return words;
}

} // namespace standin
