// The compiler proper's runs: the front end alone, and the full compile,
// waited for or started in a job-table slot, with what its exit status
// means, the switch to the backup assembly file it may leave, and the
// self-check rerun. Its words come from fe_words.h, be_words.h and
// be_extra_words.h; the per-source routes are in compile.h.
#pragma once

#include <cstdint>

#include "driver/base/argvects.h"
#include "driver/words/compile_unit.h"

// The user's files a compile `unit` writes and a rejection removes: its
// object, or when the run stops at assembly its assembly file (`asm_name`,
// the assembly store's content, else the user's assembly file of the unit),
// and with an IPO level the ".il" file beside it, unless the unit is a run of
// the IPO compilation. None when the run stops before the back end, nor for
// an object slot without a name.
struct partial_outputs {
  const char *names[2];
  int32_t count;
};
partial_outputs partial_outputs_of(const compile_unit &unit, const char *asm_name);

// Notes them (note_output) before the compiler proper runs, and forgets
// them once the source's steps have succeeded.
void note_partial_outputs(const compile_unit &unit, const char *asm_name);
void forget_partial_outputs(const compile_unit &unit, const char *asm_name);

// Runs the front end alone on `source`; its status, uninterpreted.
int32_t do_ffe(const char *source, int32_t kind);

// One compile of `unit` by `tool`, the one argument more than do_bren
// (every caller gives be_name): builds its full command for `tail` (the file
// compiled, with its kind) and runs it. unit.asm_store receives the assembly
// name the back-end words choose. With a slot other than no_slot the child runs
// in that slot (the slot records the names; its caller sets the completion
// callback) and 0 is returned. A waited-for run: 0 after the backup switch;
// 1 or 3 after the abort handling; any other status is error
// fatal_error_terminated_code and ends the run with it. The backup switch
// sets unit.use_asm. A run of the IPO compilation (unit.ipo) prints no
// "aborted" line: the IPO compilation reports its failed runs itself.
int32_t do_bren_extra(const argvect &tail, compile_unit &unit, const char *tool, int32_t slot);

// do_bren_extra with be_name (brenn, the compiler proper), then the
// self-check rerun when it is on, of the unit as the first run left it
// (assembling when that run switched to its backup); the first run's status.
int32_t do_bren(const argvect &tail, const compile_unit &unit, int32_t slot);

// Completion of the run of `unit` started in a slot, with that slot's own
// backup assembly name; unit.asm_store holds the slot's assembly name: the
// backup switch for status 0, otherwise the abort handling without the plain
// "aborted" line. Returns the status unchanged.
int32_t do_bren_finish(const compile_unit &unit, const char *backup, int32_t status);

// Self-check outputs of the check run, set by self_check_rerun and compared
// by self_check_compare (compile.h); those of the main runs are the
// reconciliation's. Null when not in use.
extern const char *self_check_stderr_check_file;
extern const char *self_check_stdout_check_file;
extern const char *self_check_obj_check_file;

// The self-check rerun of the check compiler, into temporary outputs; its
// status goes through no result handling.
void self_check_rerun(const argvect &tail, const compile_unit &unit, int32_t slot);

// Switches to the backup assembly file when the compiler proper left one
// and the run assembles (OPT_use_asm_flag is 0): `asm_store` names the
// backup, which the driver then assembles. True when it switched.
bool switch_to_backup_assembly(const char **asm_store, const char *backup);

// The target's assembler hook, for the user's own assembly source when
// `user_asm_source` is set; an unset hook is an internal error.
int32_t do_asm(const char *asm_file, const char *obj_file, bool user_asm_source);
