// Values the target steps read that steps not landed yet will set. Each is a
// placeholder (pending.cpp) until its module lands.
#pragma once

// The IPO compile's source list and section-order fragment files; none
// until the IPO compilation names them (defined there, ipo_compile.cpp).
extern const char *ipo_source_file_list;  // set by the IPO compilation
extern const char *ipo_link_script_file;  // set by the IPO compilation
