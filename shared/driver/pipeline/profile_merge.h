// The profile merge tool tamsel, which the driver runs itself: once in a
// profile-use run, before the first back end that reads the profile, and
// alone for "-prof-merge". Its words come from the profile options.
#pragma once

#include <cstdint>

// Runs the merge and returns its exit status (the profile-merge-only run
// ends with it). A profile directory or source root that does not exist is
// error `dir_does_not_exist` and ends the run with status 1.
int32_t do_tool();

// The merge of a profile-use run, at the first call only, when a compiler
// source is named and "nomerge" is not given. A failing merge ends the run
// with its status.
void merge_profiles_once();
