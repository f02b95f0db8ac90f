// Placeholders for the target steps whose modules have not landed yet: the
// store of installation facts and the install layout. Each is weak, so the
// module that provides the real function replaces it at link time; until
// then they do nothing, so that start-up goes on to the steps that follow.
#include "driver/target/pending.h"

#define PENDING __attribute__((weak))

PENDING void cfg_init(const option_rec *, int32_t) {}
PENDING void init_target_dirs_and_defines() {}

// Until the install's defaults land, only the caller's list passes through.
PENDING void target_add_cfe_def_include_dir_opts(argvect &list, argvect &out) {
  v_append(out, list);
}

// No C library macros until the library tables land.
PENDING const char *libc_type_cfe_defs[LIBC_TYPE_COUNT] = {};
