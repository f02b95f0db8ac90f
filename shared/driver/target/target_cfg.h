// Per-target set-up: init_target assigns the per-target values
// (options/target_values.h) and the target hooks, once for the Linux target
// at start-up, and once more for the Windows target when the hidden
// re-targeting option asks for it.
#pragma once

#include <cstdint>

#include "driver/options/target_values.h"

// The target hooks: assemble one file, and run the link. Each returns an
// exit status, 0 for success.
using asm_hook = int32_t (*)(const char *asm_file, const char *obj_file, int32_t user_asm_source);
using link_hook = int32_t (*)();
extern asm_hook asm_pfn;
extern link_hook link_pfn;

// The hooks' functions, one pair per target; the link layer defines them.
int32_t do_unix_asm(const char *asm_file, const char *obj_file, int32_t user_asm_source);
int32_t do_unix_link();
int32_t do_win32_asm(const char *asm_file, const char *obj_file, int32_t user_asm_source);
int32_t do_win32_link();

// Sets the per-target values and hooks for target OS_TARGET_LINUX or
// OS_TARGET_WIN32.
void init_target(int32_t os_target);
