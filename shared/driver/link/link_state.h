// The state of the link being built, shared by the link line (link,
// link_items), its default libraries (link_libs), the library tables and
// the IPO link list (ipo_link).
#pragma once

#include <cstdint>

// The version text "ld -v" printed ("2.40"), or null when never asked or
// when ld gave none. Recorded by the back-end option step when it first
// needs it; read by the IPO tail of the link.
extern const char *linux_linker_version;

// Switches of the link being built, computed by every link and by the IPO
// link list (compute_link_switches); read by the link line, link_libs and
// library_tables.
extern uint8_t link_openmp_kelvane_libs_dynamic_flag;  // the run-time libraries stay dynamic
extern uint8_t link_with_start_files_flag;             // neither -nostdlib nor -nostartfiles
extern uint8_t link_with_std_libs_flag;                // neither -nostdlib nor -nodefaultlibs

// The crtbegin and crtend files chosen by add_unix_link_first_options; the
// end files of link_libs read the crtend file.
extern const char *link_unix_crtbegin_obj;
extern const char *link_unix_crtend_obj;

// The tracing library's placement: set once the library item is placed,
// and once an MPI library item has been seen; never cleared, so the link
// does not place again what the IPO link list placed.
extern uint8_t zephrel_lib_added;
extern uint8_t mpi_lib_found;

// The profiling start file and the three switches above, from the options.
void compute_link_switches();
