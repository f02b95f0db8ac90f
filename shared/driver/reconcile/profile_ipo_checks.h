// The profile and IPO checks of the reconciliation: fix_additional_options
// settles the profile and IPO settings once and names the profile files.
// One step of the reconciliation (reconcile.h).
#pragma once

// The profile files derived from "-prof-file": its name with ".dpi" and
// ".spi" in place of its suffix; null without one. Set by
// fix_additional_options; read by the back-end words and the profile merge.
extern const char *dpi_file_name;
extern const char *spi_file_name;

// Whether IPO is on at any level.
bool ipo_on();

// Checks the profile and IPO settings against each other (the profile and
// IPO conflict warnings), marks the libraries that profiling needs, and
// names the profile files. A profile directory that does not exist is error
// `dir_does_not_exist` and ends the run with status 1.
void fix_additional_options();
