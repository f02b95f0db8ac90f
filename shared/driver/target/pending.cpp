// Placeholders for the target steps whose modules have not landed yet: the
// store of installation facts and the install layout. Each is weak, so the
// module that provides the real function replaces it at link time; until
// then they do nothing, so that start-up goes on to the steps that follow.
#include "driver/target/pending.h"

#include "driver/options/target_values.h"

#define PENDING __attribute__((weak))

PENDING void cfg_init(const option_rec *, int32_t) {}
PENDING void init_target_dirs_and_defines() {}

// Until discovery lands, no GCC is asked: the version is the target's
// default, as discovery gives it when GCC reports none.
PENDING void target_fix_options_and_globals_first() {}
PENDING int32_t get_gcc_version_value() { return gcc_version_def_val; }
PENDING const char *cxx_gcc_configuration = nullptr;
