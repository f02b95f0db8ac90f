// A command too long for the kernel, handed to a tool that reads "@file":
// when a command passes the limits of an exec, and its words in the syntax
// the GNU tools (ld, gcc, as) read back from such a file.
#pragma once

#include <string>

// Whether running argv (argv[0] the program) with the current environment
// would pass the kernel's limits: all the words of argv and environ, with
// their pointers and the program's path, beyond the system's argument space
// (sysconf(_SC_ARG_MAX), which the kernel caps at 6 MiB), or one word beyond
// the longest the kernel copies (32 pages).
bool exceeds_exec_limits(char *const *argv);

// The words of argv after the program's name, one a line, each blank, tab,
// line end, quote and backslash escaped by a backslash, an empty word as a
// pair of quotes: what the GNU tools split back into the same words.
std::string response_file_text(char *const *argv);
