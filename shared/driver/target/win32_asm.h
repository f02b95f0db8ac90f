// The assembler step of the Windows target (installed by init_target after
// the hidden re-targeting option), and the runner its tools share with the
// Windows link (link/win32_link).
#pragma once

#include <cstdint>

#include "driver/base/argvects.h"

// The assembler hook asm_pfn of the Windows target: the Microsoft-style
// assembler, writing `obj_file`; `user_asm_source` is not read. Returns the
// assembler's exit status.
int32_t do_win32_asm(const char *asm_file, const char *obj_file, bool user_asm_source);

// Whether `tool` names a directory: a tool of this target runs only from
// the directory it was given, never looked up on PATH.
bool win32_tool_has_directory(const char *tool);

// Runs `cmd` (its first item the tool) as the tool `tool` of this target
// with argument mode `mode`, and frees it. A tool named without a directory
// is error target_tool_has_no_directory when the run executes tools, and
// gives status 1; otherwise returns the tool's status.
int32_t run_win32_tool(const char *tool, argvect &cmd, int32_t mode);
