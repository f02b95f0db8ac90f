// Where a word of a tool's command came from, when the word itself cannot
// say: the environment variables whose values reach the tools' words.
#pragma once

// The environment variable whose value put a line break into `word`: the
// temporary directory's TMP, TMPDIR or TEMP, the include path FPATH, the
// install root VREL2ROOT. Null when the word holds no line-broken part of
// any of them.
const char *line_break_variable(const char *word);
