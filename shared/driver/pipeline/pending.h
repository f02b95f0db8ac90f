// What the steps that have landed call of steps that have not: the IPO
// compilation and the profile tool. Each is a placeholder (pending.cpp)
// until its module lands.
#pragma once

#include <cstdint>

#include "driver/base/argvects.h"

// The profile merge tool; its exit status.
int32_t do_tool();  // owner: the profile tools (5.141)
