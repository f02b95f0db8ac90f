// The lookup that names the environment variable (word_env.h) a line break
// in a word came from, so a refusal can name the cause rather than the
// argument file it stopped.

#include "driver/services/word_origin.h"

#include <cstring>
#include <string_view>

#include "driver/services/word_env.h"

namespace {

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
  for (const word_env_row &row : word_env_rows) {
    const char *value = word_env_value(row.var);
    if (value != nullptr && holds_broken_field(word, value)) return row.name;
  }
  return nullptr;
}
