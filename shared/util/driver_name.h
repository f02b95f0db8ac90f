// How the driver names itself to the compiler's own tools it runs: a
// variable of their environment, "ID:START", its process id and its start
// time, by which a tool knows the driver whatever its parent is by then
// (a wrapper that runs it) and whatever process holds the id later. The
// driver writes it before each tool's exec; the stand-ins read it.
#pragma once

#include <sys/types.h>

#include <cstddef>

// The variable that holds the driver's name.
constexpr char kDriverNameVariable[] = "__MORVA_COMPILER_DRIVER_PID";

// A driver as its name gives it. A pid of 0 names none (a tool run by
// hand); a start of 0 says that the driver could not tell its start time
// as /proc/ID/stat gives it by its id, so that a tool knows it by its id
// alone.
struct driver_name {
  pid_t pid = 0;
  unsigned long long start = 0;
  bool operator==(const driver_name &) const = default;
};

// Room for any name write_driver_name writes, its terminator included.
constexpr size_t kDriverNameSize = 48;

// Writes `name` as "ID:START" into `text`.
void write_driver_name(driver_name name, char (&text)[kDriverNameSize]);

// The driver that `value` names; none (pid 0) when the value is null or
// not of the form, or names no process a tool could belong to (0, 1, or an
// id beyond any pid).
driver_name read_driver_name(const char *value);
