// Weak stand-ins for the target-layer services that the option handlers
// call (handler_deps.h). The module that provides the real one replaces
// each at link time; each goes when its module lands.
#include "driver/drvutils.h"
#include "driver/handler_deps.h"

#define PENDING __attribute__((weak))

PENDING void init_target_dirs_and_defines() {}
PENDING void add_sys_include_fe_option(argvect &v, const char *dir, int32_t) {
  if (dir != nullptr && *dir != '\0') v_add_member(v, concat("-I", dir), MT_OPTION);
}
const char *link_unix_lib_path PENDING = nullptr;
const char *link_unix_objs_dir_name PENDING = nullptr;
