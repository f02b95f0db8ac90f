// The link step of the Windows target.
#pragma once

#include <cstdint>

// The link hook link_pfn of the Windows target. Ends the run with status 0
// after warning intermediate_IPO_file_produced when an IPO run stops before
// the link; otherwise returns the linker's status (run_win32_tool).
int32_t do_win32_link();
