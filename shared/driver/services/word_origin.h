// Where a word of a tool's command came from, when the word itself cannot
// say: the environment variables whose values reach the tools' words.
#pragma once

// The environment variable of word_env.h whose value put a line break into
// `word`. Null when the word holds no line-broken part of any of them.
const char *line_break_variable(const char *word);
