// The link seen from interprocedural optimisation (IPO): the list of link
// arguments handed to the compiler proper before the multi-file compile,
// and the section ordering of the final link, by "--sort-section name" for
// a recent ld or by a linker script made from ld's own default script with
// the compiler's section list inserted.
#pragma once

#include <cstdint>
#include <cstdio>

#include "driver/base/argvects.h"

// Fills `list` (empty, owned by the caller) with the link arguments, no
// program item. `from_gnu_driver` becomes 1 when the list is the GNU
// driver's own link line, else 0. Ends the run with status 1 when the GNU
// driver is missing.
void add_link_for_ipo(argvect &list, uint8_t *from_gnu_driver);

// 1 when the IPO source-list file exists (then, with `final_link`,
// "--sort-section" and "name" are appended), else 0.
int32_t add_sort_section_if_needed(argvect &cmd, uint8_t final_link);

// Writes ipo_layout.script from ld's default script with the compiler's
// section-order fragment inside ".text": in the run's temporary directory
// for a final link (then "--script=" and its path are appended to `cmd`),
// in the current directory otherwise (kept for the user, with a note on
// standard error). ld prints its default script for the emulation, dynamic
// linker and link kind that the options of the link line `link` give (the
// ld form of the first options when gcc links). Returns 1 when the script
// was made, else 0; warning `link_script_failure` when ld's script has no
// ".text" line or no end.
int32_t generate_unix_link_script(const argvect &link, argvect &cmd, uint8_t final_link);

// The layout script from ld's "-verbose" text `in` and the fragment `frag`,
// written to `out`; returns 1 when ld's script was complete, else 0.
int32_t write_layout_script(FILE *in, FILE *frag, FILE *out);

// The IPO compile's source list and section-order fragment files, named by
// the IPO compilation (pipeline/ipo_compile) and read by the IPO link; none
// until it names them.
extern const char *ipo_source_file_list;
extern const char *ipo_link_script_file;
