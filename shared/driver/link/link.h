// The link step of the Linux target: chooses the program that links (ld by
// default, the GNU driver gcc or g++ on request), builds the whole link line
// in one vector in the order it reads, runs it and returns its status. The
// items up to the default libraries are link_items, the default libraries
// and end files link_libs, the library forms library_tables, the IPO link
// list and section ordering ipo_link, the state they share link_state.
#pragma once

#include <cstdint>

// The link hook link_pfn of the Linux target. Returns the link's exit status
// (0 success); ends the run with status 1 when the GNU driver is missing
// (the errors of gnu_driver_path) and with status 0 after warning
// `intermediate_IPO_file_produced` when an IPO run stops before the link
// ("-ipo-S", "-ipo-c").
int32_t do_unix_link();

// Compares two ld version texts part by part as numbers ("2.9" is below
// "2.15.94.0.1"); negative, 0 or positive.
int compare_ld_versions(const char *a, const char *b);
