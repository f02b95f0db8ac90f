// A process's start time as /proc/ID/stat gives it: with its id it names
// the process whatever the id names later, so that the compiler's own tools
// know the driver that runs them, and know when it is gone.
#pragma once

#include <string_view>

// The number that the digits of `text` spell; false for anything else (an
// empty text, a sign, more digits than fit).
bool digits_value(std::string_view text, unsigned long long &value);

// The start time in the text of a /proc/ID/stat file, field 22, counted
// after the name's last ')' (a name may hold blanks and parentheses); 0 for
// a process that has ended (a zombie) or a text that is no such file.
unsigned long long start_time_in(std::string_view stat);

// The start time of the process whose stat file is `stat_path`, read now;
// 0 when it is gone or unreadable. Only opens and reads, so a signal
// handler may call it.
unsigned long long start_time_of(const char *stat_path);
