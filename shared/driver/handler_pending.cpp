// Weak stand-ins for the install-layout globals that the tool-location
// options set (handler_deps.h). The target layer's definitions replace them
// at link time; this file goes when they land.
#include "driver/handler_deps.h"

#define PENDING __attribute__((weak))

const char *link_unix_lib_path PENDING = nullptr;
const char *link_unix_objs_dir_name PENDING = nullptr;
