// The steps main runs after the early exits that have not landed yet: the
// option reconciliation, the per-source pipeline, the link steps and the
// profile tool. Each is a placeholder (pending.cpp) until its module lands.
#pragma once

#include <cstdint>

void fix_options_and_globals();
int32_t do_compile();
int32_t do_pre_link();
int32_t do_post_link(int32_t status);
int32_t do_tool();
