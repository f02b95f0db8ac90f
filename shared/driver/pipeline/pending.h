// What the steps that have landed call of steps that have not: the IPO
// compilation and the profile tool. Each is a placeholder (pending.cpp)
// until its module lands.
#pragma once

#include <cstdint>

#include "driver/base/argvects.h"

// The profile merge tool; its exit status.
int32_t do_tool();  // owner: the profile tools (5.141)
// The IPO compilation before the link: 0 when the link may follow.
int32_t do_ipo_compile();  // owner: the IPO compilation (5.140)
// The static verifier's words for the inputs of a run.
void add_cmdline_objs_for_sv(argvect &words, const argvect &inputs);  // owner: the IPO issue (5.141)
