// The files of a stand-in's run, known process-wide so that any way the
// run ends removes them: the private temporary files alive, the helpers'
// scratch directory, and the output being put in place. A stand-in that a
// signal ends runs no destructor, and the keeper of a stand-in that dies
// removes them in its place (keeper.hpp). The classes that make the
// temporaries and the directory are in temporaries.hpp; nothing here
// reports, and nothing ends the process.
#pragma once

#include <atomic>
#include <string>
#include <vector>

namespace standin {

// The private temporary files alive now.
std::vector<std::string> &live_temp_files();

// The scratch directory of the helper running now; empty when none.
std::string &live_scratch_dir();

// Removes the scratch directory whole, and forgets it.
void remove_scratch_dir();

// The output being written beside its name (place_output.hpp), for a
// signal to take away: a stand-in that a signal ends leaves none in the
// user's directory. Null when none.
extern std::atomic<const char *> placing_part;

// Removes the output being put in place, if any; safe in a signal handler.
void remove_part();

// Removes every file of the run: the scratch directory, the temporary files
// alive and an output being put in place.
void remove_run_files();

// $TMPDIR, or /tmp when that is unset.
std::string temp_dir();

} // namespace standin
