// The environment variables whose values become parts of the words of the
// preprocessor and the compiler proper and that the refusal of a line break
// in an argument file names: tool_files.cpp walks every row to name the one
// a break came from, and every reader of one of them takes its name from
// here.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdlib>

// One enumerator and one row a line of word_env.def, so a row's place is
// its variable's value and a name is found by indexing.
enum class word_env : uint8_t {
#define WORD_ENV(var, name) var,
#include "driver/services/word_env.def"
};

struct word_env_row {
  word_env var;
  const char *name;
};

inline constexpr word_env_row word_env_rows[] = {
#define WORD_ENV(var, name) {word_env::var, name},
#include "driver/services/word_env.def"
};

constexpr const char *word_env_name(word_env var) {
  return word_env_rows[static_cast<size_t>(var)].name;
}

// The variable's value as set (empty included), null when unset.
inline const char *word_env_value(word_env var) { return std::getenv(word_env_name(var)); }
