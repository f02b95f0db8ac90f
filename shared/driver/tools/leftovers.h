// What a tool leaves behind when it ends: the processes of its run that
// outlive it (a wrapper killed while the stand-in it started runs on, a
// compiler whose own driver was killed), which would put an output in
// place after the driver has reported the step's failure and gone on.
#pragma once

// Makes the driver the reaper of every process its tools leave behind: an
// orphan of a tool's run becomes the driver's child rather than init's, so
// that the driver can end it. Once, before the first tool starts.
void adopt_leftovers();

// Ends every process that a tool left behind and is still the driver's,
// as the driver ends its own children (end_children), until none is
// left: the driver's children in its own session that it did not start
// itself. A process that left the session (a daemon a wrapper started) is
// not the run's and stays. Then removes the parts beside the user's
// outputs that the ended stand-ins noted (tempfiles.h). Called once a tool
// has ended by a signal or with a failure, before its end is reported, so
// that nothing of its run can place an output after the report, nor leave
// a part beside it.
void end_leftovers();
