// A new file made as any program makes one, under a name no other process
// took first: the driver's kept files and the stand-ins' parts beside their
// outputs are made by it alike.
#pragma once

#include <string>

// Makes a new file at `path`, whose last six characters (a template's
// "XXXXXX") are drawn afresh from the system's random source until a name
// is free: mode 0666, from which the kernel takes what the umask or the
// directory's default ACL takes away, and no fchmod after, so that the file
// has the access of any program's new file beside it. `before_open`, when
// given, learns each name before it is tried (a stand-in names its part to
// its keeper first). Returns the descriptor (write-only, close-on-exec), or
// -1 with errno set: no random bytes, a hundred names taken, or the open's
// own failure. Reports nothing.
int make_new_file(std::string &path, void (*before_open)(const std::string &) = nullptr);
