// The store of installation facts ("specs"): the install root, GCC's
// install directory and its pieces, and the keys through which the
// include directories, start files, linker options and libraries can be
// replaced. A spec's text is kept raw and expanded each time it is read:
//
//   %%                 one "%"
//   %(NAME)            the expansion of the spec NAME (nothing when there is
//                      no such spec, it is being expanded, or it is empty)
//   %{COND?THEN;ELSE}  THEN when COND holds, else ELSE (";ELSE" optional);
//                      COND is words joined by "!", "&", "|" and parentheses,
//                      each word the name of an option without its "-", true
//                      when that option is in effect
//
// GCC discovery writes the store; the include options and the link step
// read it. A syntax error ends the run with status 1.
#pragma once

#include <cstdint>

#include "driver/options/options.h"

// Gives the conditions the option table; before it every word is false.
void cfg_init(const option_rec *table, int32_t count);

// Sets the raw text of spec `name`, making the spec when there is none: a
// null or empty value empties it, a value beginning with "+" appends the
// rest, any other value replaces it.
void cfg_add_spec_value(const char *name, const char *value);

// Sets spec `name` to `text` taken literally: for values from outside (the
// environment, a tool's answer), whose "%" must not be read as a directive
// and whose leading "+" must not append.
void cfg_set_spec_literal(const char *name, const char *text);

// Whether spec `name` has any raw text (its expansion may still be empty);
// nothing is expanded, so nothing is reported.
bool cfg_spec_has_text(const char *name);

// The expansion of spec `name`, blanks and tabs trimmed at both ends; null
// when there is no such spec, it is being expanded (a spec that refers to
// itself) or the expansion is empty. The text stays valid until that spec
// is expanded again. A syntax error in the text reports
// config_var_parse_error naming the spec and ends the run with status 1.
const char *cfg_get_spec_value(const char *name);
