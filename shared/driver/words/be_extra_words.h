// The profile-guided, IPO and linker words that every full compile's
// back-end words end with (add_be_options, be_words.h, places them). A run of
// the IPO compilation gets its words from its compile_unit (which run, its
// group, the whole-program run's control files), and the profile merge that
// a profile-use compile starts is the profile tools' step.
#pragma once

#include "driver/base/argvects.h"
#include "driver/words/compile_unit.h"

// The IPO link list: the link's arguments as handed to an IPO run of the
// compiler proper, rebuilt by add_be_additional_options for every IPO run;
// the IPO compilation reads the kinds of its items.
extern argvect ipolinkv;

// The static-verification launch's source list, named by the first compile
// of the launch (add_cmdline_objs_for_sv); its partitions are read by the
// IPO compilation.
extern const char *sv_source_file_list;

// Appends the profile, IPO and linker words of the compile `unit`; a
// profile-use compile runs unit.merge_profiles first. Asks the linker for its
// version once per run (linux_linker_version); while it gives none, the
// linker-version word is left out. Reports nothing.
void add_be_additional_options(argvect &words, const compile_unit &unit);

// Joins `items` into one word's worth of a list: each item in double quotes,
// with '"' and '\\' escaped by a backslash, items separated by one blank.
// A blank or a quote inside a name cannot change how the list splits.
const char *quoted_list(const argvect &items);

// The static-verification launch's words for the inputs of a run: the
// objects this run did not make as "-mIPOPT_cmdline_objs=", and the
// verifier's source list, named at the first run only.
void add_cmdline_objs_for_sv(argvect &words, const argvect &inputs);
