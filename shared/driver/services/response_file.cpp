// The response file of a command too long for exec: the kernel's limits on
// the words of an exec, measured as the kernel measures them, and the GNU
// quoting the tools read such a file with. runtool.cpp makes and runs it.

#include "driver/services/response_file.h"

#include <unistd.h>

#include <algorithm>
#include <climits>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>

extern char **environ;

namespace {

// However large the stack limit, the kernel gives an exec's words at most
// three quarters of its default 8 MiB stack.
constexpr size_t kKernelArgSpaceCap = 6 * 1024 * 1024;
// The longest word the kernel copies is 32 pages, its terminating null
// included.
constexpr long kMaxArgPages = 32;

size_t arg_space() {
  const long max = sysconf(_SC_ARG_MAX);
  // Without an answer, the space the kernel has always given.
  const size_t space = max > 0 ? static_cast<size_t>(max) : 32 * 4096;
  return std::min(space, kKernelArgSpaceCap);
}

size_t longest_word() {
  const long page = sysconf(_SC_PAGESIZE);
  return static_cast<size_t>(kMaxArgPages * (page > 0 ? page : 4096));
}

// Adds the bytes the words of `list` take on the new stack, a pointer each
// included; false when one word alone is longer than `word_limit`.
bool add_words(char *const *list, size_t word_limit, size_t &bytes) {
  for (; list != nullptr && *list != nullptr; ++list) {
    const size_t size = std::strlen(*list) + 1;
    if (size > word_limit) return false;
    bytes += size + sizeof(char *);
  }
  return true;
}

}  // namespace

bool exceeds_exec_limits(char *const *argv) {
  const size_t word_limit = longest_word();
  // The kernel copies the program's path too; one found on PATH gets a
  // directory in front of its name.
  size_t bytes = std::strlen(argv[0]) + 1 + PATH_MAX;
  if (!add_words(argv, word_limit, bytes)) return true;
  // A variable too long fails the exec whatever the words: a response file
  // would not help, so only its bytes count.
  add_words(environ, SIZE_MAX, bytes);
  return bytes > arg_space();
}

std::string response_file_text(char *const *argv) {
  constexpr std::string_view kQuoted = " \t\n\v\f\r'\"\\";
  std::string text;
  for (int i = 1; argv[i] != nullptr; i++) {
    const char *word = argv[i];
    if (*word == '\0') text += "\"\"";
    for (const char *c = word; *c != '\0'; ++c) {
      if (kQuoted.find(*c) != std::string_view::npos) text += '\\';
      text += *c;
    }
    text += '\n';
  }
  return text;
}
