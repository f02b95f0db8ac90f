// Host services: the driver's location and its tools' directories, the
// host defaults and processor, and the small host hooks. The other service
// headers come along, so that one include reaches every host service.
#pragma once

#include <cstdint>

#include "driver/base/argvects.h"
#include "driver/services/drvexit.h"
#include "driver/services/gnuquery.h"
#include "driver/services/runtool.h"
#include "driver/services/spawn.h"
#include "driver/services/tempfiles.h"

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

// The name of the profile-merge tool placed by set_tool_dirs.
inline constexpr const char *PROFILE_MERGE_TOOL = "tamsel";

void reopen_console_output_files();
char *host_prog_dir(const char *argv0);
// The first element of PATH, as written there, whose directory holds an
// executable file `name`; empty elements never count, relative ones only
// when `absolute_only` is false. Null when there is none.
const char *path_element_holding(const char *name, bool absolute_only);
int32_t init_host();
void set_tool_dirs();
void set_tool_location(const char *value, const char **place);
void check_dir_exists(const char *dir);

// Splits "tool,rest": `code` gets the tool's letter (0 for no known tool)
// and `rest` the text after the comma (unchanged when no tool matched).
void get_component_remainder(const char *arg, char *code, const char **rest);

// The instruction-set bits of the host processor for "-xhost" and "-fast".
int32_t get_host_cpu_type();
// The same for the maker's own processors, from the processor feature word.
int32_t host_cpu_type();

int is_fortran_driver();
int is_linux_cxx_driver();
void host_add_comma_list_argument(argvect &v, const char *text);
void host_add_be_asm_config_opt(argvect &v, int32_t setting);
int32_t host_invoke_msvc(argvect &v);
