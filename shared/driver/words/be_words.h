// The compiler proper's back-end words of one full compile: every word
// "-m" family "_" setting ["=" value] that the optimiser, the code generator
// and the interprocedural, parallel and profile machinery read. The one-to-one
// words are rows of be_words.def; the optimisation words are be_opt_words.h,
// the profile, IPO and linker words be_extra_words.h; the front-end words
// fe_words.h.
#pragma once

#include <cstdint>

#include "driver/base/argvects.h"
#include "driver/options/options.h"
#include "driver/words/compile_unit.h"

// The assembler probe's answer, asked once per run: not given until asked, then 1
// when the GOT workaround is needed, else 0. Set and read by add_be_options.
extern flag3 gas_workaround_flag3;
// The backup assembly file that the compiler proper may leave behind; named
// by add_be_options, read by the compile step when the run succeeded.
extern const char *be_asm_backup_file_name;
// The assembly file a compile names, and the one its self-check rerun names;
// set by add_be_options, compared by the self-check step.
extern const char *self_check_asm_file;
extern const char *self_check_asm_check_file;

// Appends the back-end words of the compile `unit` to `words`. Stores in
// *unit.asm_store the assembly file the driver must then assemble, or null
// when the compiler proper writes the object itself. The assembly file of an
// intermediate compile goes on the removal list. Reports warning
// msg::opt1kwd1_no_effect_without_opt2kwd2 for a MOVBE choice without the
// low-power processor set; ends the run (internal error) only on a defect of
// the driver.
void add_be_options(argvect &words, const compile_unit &unit);
