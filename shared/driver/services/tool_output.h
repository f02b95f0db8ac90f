// The tools' output bound for the diagnostics file. A tool whose output is
// redirected there writes a private file of the run instead (the spawn
// layer makes it), which is handed on through the diagnostics engine once
// the tool has ended. The engine checks every write, so a file that takes
// no more (a full disk) costs no message: the engine says so, and the rest
// goes to standard error. A tool that wrote the file itself would lose its
// messages there without a word.
#pragma once

#include <sys/types.h>

// The diagnostics file the tools' redirections name; null (the start) for none.
void set_tools_diag_file(const char *name);
// Whether a redirection names it.
bool is_tools_diag_file(const char *path);

// The private file `file` holds the output of child `pid` bound for the
// diagnostics file until it is handed on.
void note_tool_output(pid_t pid, const char *file);
// Once child `pid` has ended, before its end is reported: what it wrote
// for the diagnostics file (if anything) goes there through the engine,
// and its private file is removed.
void hand_on_tool_output(pid_t pid);
// The same for every child noted and not yet handed on, in the order they
// were noted: at exit, once the children have ended.
void hand_on_all_tool_output();
