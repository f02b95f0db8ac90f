// The preprocessor runs: the Fortran preprocessor cardo (its command line
// for the preprocess-only route and for the compile step that preprocesses
// first) and the GNU preprocessor for assembly sources that ask for it. The
// routes that call them are in compile.h.
#pragma once

#include <cstdint>

#include "driver/base/argvects.h"

// Set per source by the pipeline (compile.h): the GNU preprocessor's output for the
// current assembly source (null when none). Whether the source comes from
// standard input is stdin_asm_source_flag (base/globals.h).
extern const char *gnu_cpp_outfile;

// Appends cardo's whole command for source `source` of kind `kind`: the tool,
// the macros, the include directories, the form and mode words, the user's
// preprocessor options, the source and, when `output` is not null, the
// output (both with the source's kind).
void build_cardo_command(argvect &cmd, const char *source, int32_t kind, const char *output);

// The preprocess-only route: "-P" writes the source's base name with ".i" or
// ".i90" (or the "-o" name) in the current directory, "-E" standard output.
// Returns cardo's status; an output that is the source itself is error
// preproc_output_is_source1 and status 1, and nothing runs.
int32_t do_cardo(const char *source, int32_t kind);

// Runs cardo from `source` into `output` for the compile step; its status.
int32_t run_cardo(const char *source, int32_t kind, const char *output);

// Appends the predefined macro words both preprocessors share.
void add_ppfe_predefines(argvect &v);

// Appends the include-directory words after "-I.": the user's, the
// trace collector's and the system's; `system_dir` is passed on to the
// include builders.
void add_ppfe_include_dir_opts(argvect &v, int32_t system_dir);

// False for a driver whose name begins with "g", which never runs the GNU
// preprocessor.
bool gnu_cpp_runs();

// Runs the GNU preprocessor for an assembly source of kind 17 or 19, into
// gnu_cpp_outfile when that is set; its status (0 when nothing ran).
int32_t host_invoke_gnu_cpp(const char *source, int32_t kind);
