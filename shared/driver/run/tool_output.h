// The tools' output bound for the diagnostics file. A tool whose output is
// redirected there writes into a pipe of its own instead (the spawn layer
// starts it on one), and the driver reads the pipes while it waits for its
// children (orderly_exit.h, wait_for_children), handing the text on through the
// diagnostics engine: a tool in the foreground line by line as it comes, a
// parallel job whole once it is reaped, so that no two jobs interleave.
// Nothing of it waits in the temporary directory. The engine checks every
// write, so a file that takes no more (a full disk) costs no message: the
// engine says so, and the rest goes to standard error, from a line start.
// A tool that wrote the file itself would lose its messages there without a
// word.
#pragma once

#include <sys/types.h>

// The diagnostics file the tools' redirections name; null (the start) for none.
void set_tools_diag_file(const char *name);
// Whether a redirection names it.
bool is_tools_diag_file(const char *path);

// Makes the pipe for the next child whose output is bound for the
// diagnostics file. Returns its write end for the child to take as its
// standard output or error (close-on-exec, never one of descriptors 0 to
// 2). Out of descriptors, it first waits for a running job's pipe to end
// (the run then takes fewer jobs at once; a signal meanwhile ends the run).
// When no pipe can be had it reports why (the error tool_pipe_not_made)
// and returns -1 with errno set.
int open_tool_relay();
// The child `pid` was started on the pipe open_tool_relay made last: the
// driver's write end is closed, so that the child's end is the pipe's end.
// With `whole` (a parallel job) its text is kept until it is handed on;
// otherwise each whole line goes on as it is read.
void note_tool_relay(pid_t pid, bool whole);

// Waits up to `timeout_ms` (-1: without end) until a relay's pipe brings
// something or its end, a child ends or a signal comes (poll_taking_signals),
// and reads what the pipes bring.
void wait_reading_tool_output(int timeout_ms);

// Once child `pid` has been reaped, before its end is reported: what is
// left in its pipe is read (the child has written all it will), and its
// text not yet handed on goes to the diagnostics file through the engine.
void hand_on_tool_output(pid_t pid);
// The same for every relay not yet handed on, in the order the children
// were started: at exit, once the children have ended.
void hand_on_all_tool_output();
