// Placeholders for the values that steps not landed yet will set. Each is
// weak, so the module that provides the real one replaces it at link time.
#include "driver/target/pending.h"

#define PENDING __attribute__((weak))

