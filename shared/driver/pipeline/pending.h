// The steps main runs after the early exits that have not landed yet: the
// per-source pipeline, the IPO compilation and the profile tool. Each is a
// placeholder (pending.cpp) until its module lands.
#pragma once

#include <cstdint>

int32_t do_compile();
int32_t do_tool();
// The IPO compilation before the link: 0 when the link may follow.
int32_t do_ipo_compile();  // owner: the IPO compilation (5.140), not in this wave

// Set by the compile step while it builds a self-check rerun.
extern int32_t is_self_check_compile;  // owner: P2 (5.104)
