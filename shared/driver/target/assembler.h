// The assembler step of the Linux target: the GNU assembler run as a child,
// and the probe of its version that tells the compiler proper whether to work
// around a defect of older GNU assemblers. The Windows target's assembler is
// elsewhere (do_win32_asm).
#pragma once

#include <cstdint>

// The assembler hook asm_pfn of the Linux target: assembles `asm_file` into
// `obj_file` (the source comes from standard input when the pipeline says
// so); `user_asm_source` is not read. Returns the assembler's exit status
// (0 for success); a failing assembler is reported by callsys.
int32_t do_unix_asm(const char *asm_file, const char *obj_file, bool user_asm_source);

// 1 when the installed assembler ("-version") is a GNU assembler older than
// 2.12.90, else 0; every problem running or reading it gives 0, and an
// assembler that cannot be found or started says nothing. The probe is
// never echoed and always runs; on the Windows target only an assembler
// named with its directory is run.
int32_t target_is_gas_workaround_required();

// Starts the version probe ahead of target_is_gas_workaround_required,
// which then awaits it; its messages are held until then. Starts nothing
// when it was started already.
void start_gas_version_probe();

// The answer for the first line the assembler printed: 1 for a GNU
// assembler version below 2.12.90, else 0.
int32_t gas_version_line_needs_workaround(const char *line);
