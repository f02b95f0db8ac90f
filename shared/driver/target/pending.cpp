// Placeholders for the target steps whose modules have not landed yet: the
// store of installation facts and the install layout. Each is weak, so the
// module that provides the real function replaces it at link time; until
// then they do nothing, so that start-up goes on to the steps that follow.
#include "driver/target/pending.h"

#define PENDING __attribute__((weak))

PENDING void init_target_dirs_and_defines() {}
