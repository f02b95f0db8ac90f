// Process-wide driver state: the global argument vectors and the values
// that init_globals sets before anything else runs.
#pragma once

#include <cstdint>

#include "driver/base/argvects.h"

// The driver and its compiler proper: set by main (driver_dir_name) and by
// init_host (the rest); tool directories also by the tool-location options
// and set_tool_dirs. Read by every step that runs a tool.
extern const char *driver_dir_name;  // the driver's own directory: as given when
                                     // absolute, else made absolute
extern int32_t be_lang_target;       // 2: Fortran
extern const char *be_name;          // the compiler proper
extern const char *sv_name;          // its static-verification build
extern const char *self_check_be_name;
extern const char *self_check_be_name_ext;
extern const char *be_dir_name;
extern const char *sv_dir_name;
extern const char *prof_dir_name;  // the profile tools

extern argvect sourcev;      // sources; link word = index of the object slot in objlibuv
extern argvect linkuv;       // words for the link line only
extern argvect asmuv;        // the user's assembler options
extern argvect objlibuv;     // objects, libraries and words for the link, in order
extern argvect rmv;          // the removal list
extern argvect edgiv;
extern argvect ppfeiv;
extern argvect ppfeuv;       // the user's preprocessor options
extern argvect ipoobjiv;     // objects of the IPO compilation
extern argvect rspv;         // options and response files read
extern argvect prefixlibuv;  // library directories given by -B
extern argvect prefixincuv;  // include directories given by -B
extern argvect prefixexeuv;
extern argvect bbuv;         // options of the basic-block profiling tool
extern argvect lumefuv;

extern int cxx_enabled_flag;
extern int cxx_compilation_flag;
extern int ipo_used_with_link_flag;
extern int biendian_enabled_flag;
extern int biendian_belvoy_enabled_flag;
extern const char *ppfe_name;
extern const char *lumef_name;
extern const char *lorrick_name;
extern int compiling_ipo_flag;
extern int link_unix_objs_dir_set_flag;
extern int link_unix_lib_path_set_flag;
extern int link_dir_name_location_set_flag;
extern const char *morva_libm_added_string;
extern int invoke_linker_flag;
extern int ipo_provided_full_link;
extern int processor_set_flag;
extern int32_t opt_report_level_val;
extern const char *cfe_preproc_file_name;
extern const char *ppfe_dir_name;
extern const char *lumef_dir_name;
extern const char *asm_dir_name;
extern const char *lorrick_asm_name;
extern const char *link_dir_name;
extern const char *first_def_file_name;
extern int32_t debug_gz_val;
// 1 while the source being compiled or assembled comes from standard input;
// set by the per-source pipeline, read by the assembler step.
extern int32_t stdin_asm_source_flag;
extern int32_t help_category;

// Which driver this is: is_fortran_driver is 1 once init_host has chosen
// the Fortran target (be_lang_target 2); is_linux_cxx_driver is 1 for a
// driver whose name holds "cpc".
int is_fortran_driver();
int is_linux_cxx_driver();

void init_globals();
void free_global_vectors();
