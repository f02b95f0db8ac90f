// The environment variables whose values become parts of the words of the
// preprocessor and the compiler proper and that the refusal of a line break
// in an argument file names: tool_files.cpp walks every row to name the one
// a break came from, and every reader of one of them takes its name from
// here.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <iterator>

enum class word_env : uint8_t {
  tmp,
  tmpdir,
  temp,
  fpath,
  vrel2root,
  ma32root,
  morva_root,
  gccroot,
  zep_root,
  include,
};

struct word_env_row {
  word_env var;
  const char *name;
};

// clang-format off
inline constexpr word_env_row word_env_rows[] = {
    {word_env::tmp,        "TMP"},         // the temporary directory, first choice
    {word_env::tmpdir,     "TMPDIR"},      // the temporary directory, second choice
    {word_env::temp,       "TEMP"},        // the temporary directory, third choice
    {word_env::fpath,      "FPATH"},       // the front end's include path, a ":"-list
    {word_env::vrel2root,  "VREL2ROOT"},   // the flat install root of the 64-bit target
    {word_env::ma32root,   "MA32ROOT"},    // the flat install root otherwise
    {word_env::morva_root, "MORVA_ROOT"},  // the root of the per-architecture install
    {word_env::gccroot,    "GCCROOT"},     // the system's headers (and tools) root
    {word_env::zep_root,   "ZEP_ROOT"},    // the trace collector's install, under -zephrel
    {word_env::include,    "INCLUDE"},     // the include path of the Windows target, a ":"-list
};
// clang-format on

// A row's place is its variable's value, so a name is found by indexing.
constexpr bool word_env_rows_in_order() {
  for (size_t i = 0; i < std::size(word_env_rows); i++)
    if (static_cast<size_t>(word_env_rows[i].var) != i) return false;
  return true;
}
static_assert(word_env_rows_in_order(), "word_env_rows: one row per variable, in enum order");

constexpr const char *word_env_name(word_env var) {
  return word_env_rows[static_cast<size_t>(var)].name;
}

// The variable's value as set (empty included), null when unset.
inline const char *word_env_value(word_env var) { return std::getenv(word_env_name(var)); }
