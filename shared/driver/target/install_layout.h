// The install layout of the Linux target: where the compiler's own headers,
// libraries and compiler proper are, the system directories of headers,
// start files and libraries, the predefined type and system macros, and the
// default include options that follow the user's own. GCC discovery
// (gcc_discovery) refines several of these values afterwards.
#pragma once

#include "driver/base/argvects.h"

// Set by init_target_dirs_and_defines; read by the include options, GCC
// discovery, the reconciliation and the link step.
extern const char *morva_include_path;  // the compiler's own headers
extern const char
    *morva_common_include_path;  // headers shared by all architectures; null in the flat layout
extern const char *link_unix_morva_lib_path;  // the compiler's own libraries

// Whether the driver compiles for the 32-bit word size.
bool is_32bit();

// Once the command line is read and the tool names are joined to their
// directories; does nothing for a target other than Linux. The install root
// is per-architecture (ROOT/bin/ARCH holding the compiler proper, three
// levels above it, or MORVA_ROOT) when ROOT/include and ROOT/lib/ARCH are
// directories and ROOT/bin/ARCH/<compiler proper> exists; the compiler proper
// then runs from there. Otherwise it is flat: VREL2ROOT or MA32ROOT, else the
// parent of the driver's directory. The system directories are under
// GCCROOT when set (even empty), else /usr; those a tool-location option
// gave stay. Nothing here reports.
void init_target_dirs_and_defines();

// Appends to `out` the default include options ("-I" and a directory, one
// item each) and then the items of `list` (the caller's system directories);
// the spec "cfe_include_path", when it has a value, gives the "-isystem"
// directories and its own directories instead of all of these.
void target_add_cfe_def_include_dir_opts(argvect &list, argvect &out);
