// The steps main runs after the early exits: the spec store, the option
// reconciliation, the per-source pipeline, the link steps and the profile
// tool.
#pragma once

#include <cstdint>

#include "driver/options/options.h"
#include "driver/target/target_cfg.h"

void cfg_init(const option_rec *table, int32_t count);
void init_target_dirs_and_defines();
void fix_options_and_globals();
int32_t do_compile();
int32_t do_pre_link();
int32_t do_post_link(int32_t status);
int32_t do_tool();
