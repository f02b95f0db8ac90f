// A stand-in's tie to the driver that runs it. The driver names itself in
// the stand-in's environment by its process id and its start time, and the
// stand-in ends when that process is gone: its parent, or an ancestor
// behind a wrapper that runs the stand-in as its child (a shell script,
// time, strace). What the stand-in does then is signals.hpp's; nothing here
// reports, and nothing ends the process.
#pragma once

#include "util/driver_name.h"

namespace standin {

// Ties the stand-in to `driver` (a pid of 0: to none), as the driver's
// variable names it (util/driver_name.h), and asks for `sig` as its
// parent-death signal; when the driver is not its parent, a watch sends the
// stand-in `sig` as soon as the driver ends. False when the driver is
// already gone: no process has its id, or the one that has it started at
// another time. What cannot be checked counts for nothing: a start time is
// compared only where this process's /proc is its own namespace's (there
// /proc/ID/stat is the process that ID names here), and where no pidfd or
// stat file can be opened (no descriptor free) the driver is known by its
// id alone.
bool tie_to_driver(driver_name driver, int sig);

// Whether the driver the stand-in is tied to is gone; false when it is tied
// to none. A parent-death signal acts only then: it also comes when a
// wrapper in between ends, or from anyone at all. Safe in a signal handler.
bool driver_gone();

} // namespace standin
