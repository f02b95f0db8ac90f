// Process-wide driver state: the global argument vectors and the values
// that init_globals sets before anything else runs (later steps of the
// start-up overwrite some).
#pragma once

#include <cstdint>

#include "driver/base/argvects.h"

// The driver and its compiler proper: set by main (driver_dir_name) and by
// init_host (the rest); tool directories also by the tool-location options
// and set_tool_dirs. Read by every step that runs a tool.
extern const char *driver_dir_name;  // the driver's own directory: as given when
                                     // absolute, else made absolute
extern int32_t be_lang_target;       // lang_target_fortran, or 0 before init_host
inline constexpr int32_t lang_target_fortran = 2;
// The compiler proper; "-i_be_name", the install layout (its per-architecture
// path) and the static-verification launch (sv_name) replace it.
extern const char *be_name;
extern const char *sv_name;  // its static-verification build
// The self-check compiler, settled by the reconciliation: the name
// "-i_self-check" gave, else be_name followed by self_check_be_name_ext.
extern const char *self_check_be_name;
extern const char *self_check_be_name_ext;  // "_check"
// Their directories; the install layout also places be_dir_name and
// prof_dir_name, and "-Qinstall" be_dir_name. main joins them to the names.
extern const char *be_dir_name;
extern const char *sv_dir_name;
extern const char *prof_dir_name;  // the profile tools

// The global vectors are named by what they hold and whose words they are:
// a final "v" marks a vector (an argvect), a "u" before it the user's words
// from the command line, an "i" words the driver makes itself. The stem says
// what for: ppfe the preprocessor, asm the assembler, link the link line, bb
// the basic-block profiling tool, lumef the source preprocessor, objlib the
// objects and libraries, prefixinc, prefixlib and prefixexe the directories
// of -B; rm the removal list, rsp the response files. init_globals empties
// them and free_global_vectors frees them, all but bbuv and lumefuv, which
// start zeroed and are never freed.

// The sources in command-line order, filed by the reader (add_file) and
// taken in turn by the pipeline; an item's link word is the index of its
// object's slot in objlibuv.
extern argvect sourcev;
// Words for the link line only: -Qoption,l words and a "-def:" word per
// definition file; read by both targets' link lines.
extern argvect linkuv;
// The user's assembler options (-Wa, -Qoption,a); read by the assembler steps.
extern argvect asmuv;
// Everything for the link line in command-line order: objects, libraries and
// the link options' words, filed by the reader; a source's slot ("noname",
// link-word low byte 1) gets its object's name from the output names. GCC
// discovery, the link line and the IPO compilation rewrite it; they, the
// output names, output_guard and the exit clean-up (which removes the
// objects made for the link) read it.
extern argvect objlibuv;
// The removal list: rmv_add (files/tempfiles.h) fills it, a failed
// self-check comparison takes its two files off, remove_files removes the
// rest at exit.
extern argvect rmv;
extern argvect edgiv;   // made and freed with the others; nothing to do on this target
extern argvect ppfeiv;  // made and freed with the others; nothing to do on this target
// The user's preprocessor options (-Wp, -Qoption,p). The reconciliation
// takes a "-MD file" pair out as the dependency file; the cardo and GNU
// preprocessor runs read them, cardo with "-MD" in its own words.
extern argvect ppfeuv;
// The object of each source compiled at an IPO level, added by the pipeline;
// nothing on this target reads it.
extern argvect ipoobjiv;
// The options, response and configuration files read, each once, filed by
// the reader; no output may name one (output_guard).
extern argvect rspv;
extern argvect prefixlibuv;  // "-L" words of -B, for the link line
extern argvect prefixincuv;  // "-I" words of -B, for the front end and preprocessors
extern argvect prefixexeuv;  // made and freed with the others; nothing to do on this target
extern argvect bbuv;         // -Qoption,b words, for the basic-block tool's run
extern argvect lumefuv;      // -Qoption,k words; nothing on this target reads them

// C++ switches: cxx_compilation_flag is 1 for a driver whose name holds "cpc"
// (init_globals) or once a C++ source is met (the pipeline); init_target
// copies it to cxx_enabled_flag, which a C++ source also sets. Read by the
// install layout, GCC discovery, the preprocessor, the front-end words and
// the link line (cxx_compilation_flag), and cxx_in_effect (both).
extern int cxx_enabled_flag;
extern int cxx_compilation_flag;
// 0 once the reconciliation turns IPO on by itself (a link of objects only,
// the static-verification launch), else 1; at 0 the back-end words silence
// the compiler proper's IPO warning, and the IPO compilation its own.
extern int ipo_used_with_link_flag;
// Bi-endian support: 0 from init_globals; nothing to do on this target.
extern int biendian_enabled_flag;
extern int biendian_belvoy_enabled_flag;
// Tool names, each joined to its directory by main: the Fortran preprocessor
// (cardo, from init_host), the source preprocessor (no step runs it), and
// the basic-block profiling tool, run by the line-profiling step ("-ql").
extern const char *ppfe_name;
extern const char *lumef_name;
extern const char *lorrick_name;
// Set by compile_ipo around each IPO run of the compiler proper. The run's
// command, words and result handling take its kind from its compile_unit
// (words/compile_unit.h); nothing reads this mark during the run.
extern int compiling_ipo_flag;
// Set by -Qlocation,S, P and l or L: an option placed the start files'
// directory (kept by the install layout, searched first by the link), the
// library path, or the linker.
extern int link_unix_objs_dir_set_flag;
extern int link_unix_lib_path_set_flag;      // set; nothing on this target reads it
extern int link_dir_name_location_set_flag;  // set; nothing on this target reads it
// The marker item "-lm" puts in objlibuv; the link line replaces it with the
// math library's items (library_tables).
extern const char *morva_libm_added_string;
// Set by the options that name something for the linker only (-l, -Wl,
// -Xlinker, -lstdc++-static); main then goes on to link without input files.
extern int invoke_linker_flag;
// 1 when the IPO compilation's new link list names the whole link: the IPO
// compilation puts it in objlibuv, and the link line is objlibuv as it stands.
extern int ipo_provided_full_link;
// Set by a processor option; without one the back-end words let the
// instruction set choose the processor model.
extern int processor_set_flag;
// The optimisation report's level: -1 (none given) from init_globals, set by
// -opt-report and -Winline, read by the back-end optimisation words.
extern int32_t opt_report_level_val;
// The -o name of a run that stops at or before the object (the target's
// output fix-up): a preprocess-only run writes there; read by the
// preprocessor runs and output_guard.
extern const char *cfe_preproc_file_name;
// Tool directories: set by -Qlocation (and -B for the assembler and the
// linker), by set_tool_dirs (cardo, the assembler) or by GCCROOT (init_target:
// the assembler and the linker); main joins each to its tool's name.
extern const char *ppfe_dir_name;
extern const char *lumef_dir_name;
extern const char *asm_dir_name;
extern const char *link_dir_name;
// Under "-ql", the compiler proper's assembly output (a temporary named by
// the back-end words) that the basic-block tool reads; it writes the file
// the driver assembles.
extern const char *lorrick_asm_name;
// The first module-definition file named (the reader); the link outputs'
// base name when no object or library is named.
extern const char *first_def_file_name;
// The code generator's debug bits: "-ftrapuv" adds 2; the back-end words
// pass a nonzero value on.
extern int32_t debug_gz_val;
// 1 while the source being compiled or assembled comes from standard input;
// set by the per-source pipeline, read by the assembler step.
extern int32_t stdin_asm_source_flag;
// The help categories -help selected (help_cat bits, cmdline/help.h); read
// by output_help.
extern int32_t help_category;

// Which driver this is: is_fortran_driver is 1 once init_host has chosen
// the Fortran target (lang_target_fortran); is_linux_cxx_driver is 1 for a
// driver whose name holds "cpc".
int is_fortran_driver();
int is_linux_cxx_driver();

// Empties the global vectors and sets the driver-state values to their start;
// main calls it once prog_name is set, which cxx_compilation_flag tests.
void init_globals();
// Frees the global vectors; the exit clean-up calls it last.
void free_global_vectors();
