// The profile-guided, IPO and linker words that every full compile's
// back-end words end with (add_be_options, be_words.h, places them). The
// whole-program IPO run adds its control-file words through the IPO
// compilation, and the profile merge that a profile-use compile starts is the
// profile tools' step.
#pragma once

#include "driver/base/argvects.h"

// Appends the profile, IPO and linker words of one compile whose object is
// `object` (null when the compile names none). Asks the linker for its
// version once per run (linux_linker_version); while it gives none, the
// linker-version word is left out. Reports nothing.
void add_be_additional_options(argvect &words, const char *object);
