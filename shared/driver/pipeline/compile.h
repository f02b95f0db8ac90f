// The per-source pipeline: every source of sourcev through the steps its
// kind and the phase limit call for (the GNU preprocessor, cardo alone, the
// front end alone, or the full compile with the line-profiling tool, the
// assembler and the self-check comparison), serially or with the compiler
// proper's runs in job-table slots. The tool runs are in preprocess.h and
// compiler_proper.h.
#pragma once

#include <cstdint>

#include "driver/base/argvects.h"

// The pipeline's step table, fixed when the program is built; callers go
// through it.
using pp_step = int32_t (*)(const char *source, int32_t kind);
using fe_step = int32_t (*)(const char *source, int32_t kind);
using be_step = int32_t (*)(const argvect &tail, const char *source, int32_t kind,
                            const char **asm_store, const char *obj, int32_t slot);
using be_finish_step = int32_t (*)(const char *source, const char **asm_store, const char *obj,
                                   const char *backup, int32_t status);
using be_extra_step = int32_t (*)(const argvect &tail, const char *source, int32_t kind,
                                  const char **asm_store, const char *obj, const char *tool,
                                  int32_t slot);
extern const pp_step do_pp;                // do_cardo
extern const fe_step do_fe;                // do_ffe
extern const be_step do_be;                // do_bren
extern const be_finish_step do_be_finish;  // do_bren_finish
extern const be_extra_step do_be_extra;    // do_bren_extra

// Set per source by the pipeline: the GNU preprocessor's output for the
// current assembly source (null when none). Whether the source comes from
// standard input is stdin_asm_source_flag (base/globals.h).
extern const char *gnu_cpp_outfile;

// Self-check outputs of the check run, set by the rerun (those of the main
// runs are the reconciliation's); null when not in use.
extern const char *self_check_stderr_check_file;
extern const char *self_check_stdout_check_file;
extern const char *self_check_obj_check_file;

// Every source in order; the first nonzero source status, 0 when all
// succeed. A compiler-proper status other than 0, 1 and 3 ends the run
// inside; in the parallel mode the first failing job ends the loop with its
// status (after error post_processing_problem), every running child ended.
// Standard input without a preprocessing option is error
// stdin_requires_preproc_opt and ends the run with 1.
int32_t do_compile();

// Whether a Fortran source of `kind` goes through cardo before the compiler
// proper ("-cpp" on, or not given and a suffix that asks for it).
bool preprocessed_before_compile(int32_t kind);

// The name of its preprocessed output in the current directory when
// "-save-temps" or "-keep" keeps it (the base name with ".i" or ".i90");
// null when it is not preprocessed or not kept, or when that name is the
// source itself (it is then preprocessed into a temporary).
const char *kept_preprocessed_name(const char *source, int32_t kind);

// The compile step of one source, the Fortran front and back ends (ffe, fbe)
// in one run of the compiler proper: cardo first when the source is to be
// preprocessed, then do_be on its output or the source (the compiler proper
// in `slot` unless it is -1, then the self-check rerun). The compiler
// proper's status, or cardo's.
int32_t do_ffe_fbe(const char *source, int32_t kind, const char **asm_store, const char *obj,
                   int32_t slot);

// Completion callback of a job-table slot: error post_processing_problem for
// a failed job; otherwise the backup switch and the assembly of its output.
int32_t post_process(int32_t slot);

// The target's assembler hook; an unset hook is an internal error.
int32_t do_asm(const char *asm_file, const char *obj_file, int32_t user_asm_source);

// 0 without "-i_self-check"; else the OR of the four output comparisons of
// the main and the check run.
int32_t self_check_compare(const char *obj);

// Shows a source's name ("-i_show_filename").
void verbose_echo(const char *name);
