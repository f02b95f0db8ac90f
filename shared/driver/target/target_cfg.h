// Per-target set-up: init_target assigns the per-target values
// (options/target_values.h) and the target hooks, once for the Linux target
// at start-up, and once more for the Windows target when the hidden
// re-targeting option asks for it.
#pragma once

#include <cstdint>

#include "driver/options/target_values.h"

// The assembler hook: assembles one file, the user's own assembly source
// when `user_asm_source` is set, and returns the exit status, 0 for success.
// Its functions are do_unix_asm (assembler) and do_win32_asm (win32_asm).
using asm_hook = int32_t (*)(const char *asm_file, const char *obj_file, bool user_asm_source);
extern asm_hook asm_pfn;

// The link room's share of the set-up (link/link_target: the link hook and
// the library names), which init_target runs last for the same target.
// Installed by the start-up before the first init_target; none when null.
using target_setup_hook = void (*)(int32_t os_target);
extern target_setup_hook link_setup_pfn;

// Sets the per-target values and hooks for target OS_TARGET_LINUX or
// OS_TARGET_WIN32.
void init_target(int32_t os_target);
