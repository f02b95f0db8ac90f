// The door to the environment: every variable the driver reads is a row of
// env_vars.def, and every read goes through env_value, so no other file
// calls getenv or walks environ (tests/check_layers.py fails one that
// does). A row says whether its value reaches a tool's words; the refusal
// of a line break in a word (driver/tools/tool_files.h) walks every row,
// whatever it says, to name the variable a break came from. Writes (setenv) stay with
// the code that makes them, naming the variable by env_name.
//
// The lowest layer: it includes nothing but the C library, so the
// diagnostics, the utilities and the driver can all read through it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdlib>

// One enumerator and one row a line of env_vars.def, so a row's place is
// its variable's value and a name is found by indexing.
enum class env_var : uint8_t {
#define ENV_VAR(var, name, reach, what) var,
#include "env/env_vars.def"
};

// Whether a variable's value becomes part of a tool's words.
enum class env_reach : uint8_t { word, no_word };

struct env_row {
  env_var var;
  const char *name;
  env_reach reach;
};

inline constexpr env_row env_rows[] = {
#define ENV_VAR(var, name, reach, what) {env_var::var, name, env_reach::reach},
#include "env/env_vars.def"
};

constexpr const char *env_name(env_var var) { return env_rows[static_cast<size_t>(var)].name; }

// The variable's value as set (empty included), null when unset. The text
// is the environment's own: a later setenv of the same variable may free it.
inline const char *env_value(env_var var) { return std::getenv(env_name(var)); }

// The whole environment, as a child inherits it: "NAME=VALUE" entries up to
// a null. Only for what needs every entry (the size of an exec's words).
char *const *env_entries();
