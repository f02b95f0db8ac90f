// The target steps that have not landed yet: the store of installation
// facts and the install layout. Each is a placeholder (pending.cpp) until its
// module lands.
#pragma once

#include <cstdint>

#include "driver/options/options.h"

// The install root, the include and library directories and the predefined
// macros.
void init_target_dirs_and_defines();
