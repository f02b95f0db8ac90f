// A process's start time as /proc/ID/stat gives it: with its id it names
// the process whatever the id names later, so that the compiler's own tools
// know the driver that runs them, and know when it is gone. A /proc names
// processes by their ids in the pid namespace it was mounted for, which
// need not be the reader's own (a namespace made without a /proc of its
// own): there /proc/ID/stat is another process's.
#pragma once

#include <string_view>
#include <sys/types.h>

// The process id in the text of a /proc/ID/stat file, field 1, as that
// /proc's namespace numbers it; 0 for a text that is no such file.
pid_t id_in(std::string_view stat);

// The start time in the text of a /proc/ID/stat file, field 22, counted
// after the name's last ')' (a name may hold blanks and parentheses); 0 for
// a process that has ended (a zombie) or a text that is no such file.
unsigned long long start_time_in(std::string_view stat);

// Reads the start time of the process whose stat file is `stat_path` into
// `start` (0 for a process that has ended but is not yet reaped). Returns 0,
// or the errno of the open or the read that failed: ENOENT or ESRCH for a
// process that is gone, anything else (EMFILE) when it cannot be told. Only
// opens and reads, so a signal handler may call it.
int read_start_time(const char *stat_path, unsigned long long &start);

// The calling process's start time from /proc/self/stat; 0 when that
// /proc is not its own namespace's (it shows the process under another id
// than getpid()), so that no /proc/ID/stat by its ids can be compared with
// it, or when the file cannot be read.
unsigned long long own_start_time();
