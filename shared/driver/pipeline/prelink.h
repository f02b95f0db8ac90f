// The steps around the link that every run takes, and the profile and IPO
// checks of the reconciliation: do_pre_link runs the IPO compilation when
// IPO is on, do_post_link follows the link, and fix_additional_options
// settles the profile and IPO settings once and names the profile files.
#pragma once

#include <cstdint>

// The profile files derived from "-prof-file": its name with ".dpi" and
// ".spi" in place of its suffix; null without one. Set by
// fix_additional_options; read by the back-end words.
extern const char *dpi_file_name;
extern const char *spi_file_name;

// Before the link: the status of the IPO compilation when IPO is on, else 0.
int32_t do_pre_link();
// After the link: the link's status, unchanged.
int32_t do_post_link(int32_t status);
// Checks the profile and IPO settings against each other (warnings 5368,
// 5260, 5261, 5262, 5264, 5193, 5366, 5362, 5272), marks the libraries that
// profiling needs, and names the profile files. A profile directory that
// does not exist is error 5215 and ends the run with status 1.
void fix_additional_options();
