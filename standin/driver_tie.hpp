// A stand-in's tie to the driver that runs it. The driver names itself in
// the stand-in's environment by its process id and its start time, and the
// stand-in ends when that process is gone: its parent, or an ancestor
// behind a wrapper that runs the stand-in as its child (a shell script,
// time, strace). What the stand-in does then is signals.hpp's; nothing here
// reports, and nothing ends the process.
#pragma once

#include <string_view>
#include <sys/types.h>

namespace standin {

// The variable in which the driver names itself to the stand-ins it runs,
// as "ID:START": its process id, and its start time as field 22 of
// /proc/ID/stat gives it (0 when the driver could not read it).
constexpr char driver_variable[] = "__MORVA_COMPILER_DRIVER_PID";

// The driver as the variable names it; pid 0 when the variable is unset or
// names no driver, as for a stand-in run by hand.
struct DriverName {
  pid_t pid = 0;
  unsigned long long start = 0;
  bool operator==(const DriverName &) const = default;
};
DriverName driver_named(const char *value);

// Ties the stand-in to `driver` (a pid of 0: to none) and asks for `sig`
// as its parent-death signal; when the driver is not its parent, a watch
// sends the stand-in `sig` as soon as the driver ends. False when the
// driver is already gone: no process with its id and start time lives.
bool tie_to_driver(DriverName driver, int sig);

// Whether the driver the stand-in is tied to is gone; false when it is tied
// to none. A parent-death signal acts only then: it also comes when a
// wrapper in between ends, or from anyone at all. Safe in a signal handler.
bool driver_gone();

} // namespace standin
