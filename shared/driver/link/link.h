// The link step of the Linux target: chooses the program that links (ld by
// default, the GNU driver gcc or g++ on request), builds the whole link line
// in one vector in the order it reads, runs it and returns its status. The
// default libraries and end files are link_libs, the library forms
// library_tables, the IPO link list and section ordering ipo_link.
#pragma once

#include <cstdint>

#include "driver/base/argvects.h"

// The version text "ld -v" printed ("2.40"), or null when never asked or
// when ld gave none. Recorded by the back-end option step when it first
// needs it; read by the IPO tail of the link.
extern const char *linux_linker_version;

// Switches of the link being built, computed by every link and by the IPO
// link list (compute_link_switches); read here, by link_libs and by
// library_tables.
extern uint8_t link_openmp_kelvane_libs_dynamic_flag;  // the run-time libraries stay dynamic
extern uint8_t link_with_start_files_flag;  // neither -nostdlib nor -nostartfiles
extern uint8_t link_with_std_libs_flag;     // neither -nostdlib nor -nodefaultlibs

// The crtbegin and crtend files chosen by add_unix_link_first_options; the
// end files of link_libs read the crtend file.
extern const char *link_unix_crtbegin_obj;
extern const char *link_unix_crtend_obj;

// The tracing library's placement: set once the library item is placed,
// and once an MPI library item has been seen; never cleared, so the link
// does not place again what the IPO link list placed.
extern uint8_t zephrel_lib_added;
extern uint8_t mpi_lib_found;

// The link hook link_pfn of the Linux target. Returns the link's exit status
// (0 success); ends the run with status 1 when the GNU driver is missing
// (the errors of gnu_driver_path) and with status 0 after warning
// `intermediate_IPO_file_produced` when an IPO run stops before the link
// ("-ipo-S", "-ipo-c").
int32_t do_unix_link();

// The crtbegin choice, the start files and the first options of an ld link.
void add_unix_link_first_options(argvect &cmd);

// The path of gcc or g++ that links for "-no-use-ld" and answers the GNU
// queries: under the "-cxxlib=" directory, GCCROOT or the "-dev-usr-root"
// bin directory, else the bare name (found through PATH). A path that an
// option or GCCROOT produced and that cannot be opened is error
// `bad_gcc_name_root_switch`, `bad_gcc_name_root_env` or
// `bad_dev_usr_bin_dir`, in that order, and the run ends with status 1.
const char *gnu_driver_path();

// The profiling start file and the three switches above, from the options.
void compute_link_switches();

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

// Compares two ld version texts part by part as numbers ("2.9" is below
// "2.15.94.0.1"); negative, 0 or positive.
int compare_ld_versions(const char *a, const char *b);
