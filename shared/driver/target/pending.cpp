// Placeholders for the target steps whose modules have not landed yet. Each
// is weak, so the module that provides the real function replaces it at link
// time.
#include "driver/target/pending.h"

#define PENDING __attribute__((weak))

PENDING int32_t target_is_gas_workaround_required() { return 0; }
PENDING const char *linux_linker_version = nullptr;
PENDING const char *libc_type_be_opts[9] = {};
PENDING const char *libc_type_cfe_defs[9] = {};
