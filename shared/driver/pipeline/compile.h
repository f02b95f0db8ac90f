// The per-source pipeline: every source of sourcev through the steps its
// kind and the phase limit call for (the GNU preprocessor, cardo alone, the
// front end alone, or the full compile with the line-profiling tool, the
// assembler and the self-check comparison), serially or with the compiler
// proper's runs in job-table slots. The tool runs are in preprocess.h and
// compiler_proper.h.
#pragma once

#include <cstdint>

#include "driver/base/argvects.h"

// Every source in order; the first nonzero source status, 0 when all
// succeed. A compiler-proper status other than 0, 1 and 3 ends the run
// inside; in the parallel mode the first failing job ends the loop with its
// status (after error post_processing_problem), every running child ended.
// Standard input without a preprocessing option is error
// stdin_requires_preproc_opt and ends the run with 1.
int32_t do_compile();

// The compile step of one source, the Fortran front and back ends (ffe, fbe)
// in one run of the compiler proper: cardo first when the source is to be
// preprocessed, then do_bren on its output or the source (the compiler proper
// in `slot` unless it is no_slot, then the self-check rerun). The compiler
// proper's status, or cardo's, and whether the compiler proper was left
// running in the slot.
struct compile_start {
  int32_t status;
  bool in_slot;
};
compile_start do_ffe_fbe(const char *source, int32_t kind, const char **asm_store, const char *obj,
                         int32_t slot);

// Completion callback of a job-table slot: error post_processing_problem for
// a failed job; otherwise the backup switch and the assembly of its output.
int32_t post_process(int32_t slot);

// 0 without "-i_self-check"; else the OR of the four output comparisons of
// the main and the check run.
int32_t self_check_compare(const char *obj);

// Shows a source's name ("-i_show_filename").
void verbose_echo(const char *name);
