// Placeholders for the target steps whose modules have not landed yet: the
// store of installation facts, the install layout and GCC discovery, and
// the pipeline values the link reads. Each is weak, so the module that
// provides the real one replaces it at link time; until then functions do
// nothing (the store has no spec) and values are none, so that start-up and
// the link go on to the steps that follow.
#include "driver/target/pending.h"

#define PENDING __attribute__((weak))

PENDING void cfg_init(const option_rec *, int32_t) {}
PENDING void init_target_dirs_and_defines() {}
PENDING char *cfg_get_spec_value(const char *) { return nullptr; }

PENDING const char *link_unix_morva_lib_path = nullptr;
PENDING const char *link_unix_gcc_lib_path = nullptr;
PENDING const char *dev_usr_root_dir = nullptr;
PENDING const char *dev_usr_bin_dir = nullptr;
PENDING const char *target_root = nullptr;

PENDING int stdin_asm_source_flag = 0;
PENDING const char *ipo_source_file_list = nullptr;
PENDING const char *ipo_link_script_file = nullptr;
