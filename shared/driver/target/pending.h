// The target steps that have not landed yet, declared for the code that
// calls them. Each is a placeholder (pending.cpp) until its module lands.
#pragma once

#include <cstdint>

// 1 when the installed assembler needs the GOT workaround, else 0.
int32_t target_is_gas_workaround_required();  // owner: T2 (4.105)
// The linker's version text, asked once by the back-end words; null while
// unknown.
extern const char *linux_linker_version;  // owner: T2 (4.120)
// Per C-library kind (OPT_libc_type_val, 0 to 8): the back-end name and the
// predefined macros.
extern const char *libc_type_be_opts[9];   // owner: T2 (4.124)
extern const char *libc_type_cfe_defs[9];  // owner: T2 (4.124)
