// The host's set-up: the driver's location and its tools' directories, the
// host defaults and processor, and the small host hooks. The driver-state
// globals they set (be_name, driver_dir_name, ...) are in base/globals.h.
#pragma once

#include <cstdint>

#include "driver/base/argvects.h"

// The name of the profile-merge tool placed by set_tool_dirs.
inline constexpr const char *PROFILE_MERGE_TOOL = "tamsel";

// Where a host's console output streams must be opened again at start-up
// (a console of another kind); on Linux they are open, and it does nothing.
void reopen_console_output_files();
char *host_prog_dir(const char *argv0);
int32_t init_host();
// Places each tool that no option placed (the compiler proper and its
// static-verification build only while QC_USE_PATH is unset), `asm_name`
// being the assembler's name.
void set_tool_dirs(const char *asm_name);
// Stores `value` in `*place`; this target's tool-location options store
// their directories themselves, so nothing calls it.
void set_tool_location(const char *value, const char **place);
void check_dir_exists(const char *dir);

// Splits "tool,rest": `code` gets the tool's letter (0 for no known tool)
// and `rest` the text after the comma (unchanged when no tool matched).
void get_component_remainder(const char *arg, char *code, const char **rest);

// The instruction-set bits of the host processor for "-xhost" and "-fast".
// On another maker's processor `advanced` (the advanced optimisations) is
// cleared; `ext_insts_clear` as host_cpu_type sets it.
int32_t get_host_cpu_type(uint8_t &advanced, uint8_t &ext_insts_clear);
// The same for the maker's own processors, from the processor feature word;
// a class whose extended instructions the code may not assume sets
// `ext_insts_clear`.
int32_t host_cpu_type(uint8_t &ext_insts_clear);

// Appends one item of a comma-separated list as MT_OPTION; this target's
// lists go through v_add_option, so nothing calls it.
void host_add_comma_list_argument(argvect &v, const char *text);
void host_add_be_asm_config_opt(argvect &v, int32_t setting);
// The hook of phase::host_hook, which no option of this target sets, so
// nothing calls it; returns 0.
int32_t host_invoke_msvc(argvect &v);
