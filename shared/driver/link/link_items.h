// The items of the Linux link line from its first options to the default
// libraries, in the order the line reads. The final link (link) and the
// IPO link list (ipo_link) both build them here.
#pragma once

#include "driver/base/argvects.h"

// A word of the linker's own, after "-Xlinker" when the GNU driver links.
void add_link_kind_word(argvect &cmd, const char *word);

// The crtbegin choice, the start files and the first options of an ld link.
void add_unix_link_first_options(argvect &cmd);

// The link items from the first options to the default libraries, as the
// link line holds them: the ld first options (with `ld_first_options`) or
// the GNU driver's pass-through switches, the user's link words, "-o" and
// the output, the Fortran main object, the objects and libraries, the
// LIBRARY_PATH directories, "-v" and the default libraries.
void add_link_items(argvect &cmd, bool ld_first_options);

// Places the tracing library item among the objects and libraries
// (objlibuv is rewritten in place): before the first MPI library, again
// after an object that follows one, else at the end.
void place_zephrel_library();
