// Placeholders for the target steps whose modules have not landed yet. Each
// is weak, so the module that provides the real function replaces it at link
// time.
#include "driver/target/pending.h"

#define PENDING __attribute__((weak))
