// Services of the target layer that the option handlers call, declared here
// until the target layer's headers declare them.
#pragma once

#include <cstdint>

#include "driver/argvects.h"

void init_target_dirs_and_defines();
void add_sys_include_fe_option(argvect &v, const char *dir, int32_t system_dir);
extern const char *link_unix_lib_path;
extern const char *link_unix_objs_dir_name;
