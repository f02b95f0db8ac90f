// Placeholders for the option handlers: each does nothing and returns 0.
// A handler's real definition, in the module that owns it, replaces the
// placeholder at link time, so the table links while handlers are written.
#include "driver/options.h"

#define HANDLER(fn) \
  __attribute__((weak)) int32_t fn(const char *, int32_t) { return 0; }
#include "driver/handlers.def"
#undef HANDLER
