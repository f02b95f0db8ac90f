// The environment variables whose values become parts of the tools' words,
// and the lookup that names the one a line break in a word came from, so a
// refusal can name the cause rather than the argument file it stopped.

#include "driver/services/word_origin.h"

#include <cstdlib>
#include <cstring>
#include <string_view>

namespace {

// The temporary directory (any of the three), the front end's include
// path and the flat install root all reach the words of the preprocessor
// and the compiler proper.
constexpr const char *kWordVariables[] = {"TMP", "TMPDIR", "TEMP", "FPATH", "VREL2ROOT"};

bool has_line_break(std::string_view text) { return text.find_first_of("\n\r") != text.npos; }

// Whether `word` holds a field of `value` (a ":"-list; a plain path is one
// field) that carries a line break.
bool holds_broken_field(std::string_view word, std::string_view value) {
  while (!value.empty()) {
    const size_t end = value.find(':');
    const std::string_view field = value.substr(0, end);
    if (has_line_break(field) && word.find(field) != word.npos) return true;
    if (end == value.npos) break;
    value.remove_prefix(end + 1);
  }
  return false;
}

}  // namespace

const char *line_break_variable(const char *word) {
  for (const char *name : kWordVariables) {
    const char *value = std::getenv(name);
    if (value != nullptr && holds_broken_field(word, value)) return name;
  }
  return nullptr;
}
