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

// ---- Set by the option reconciliation; read by the compiler proper's words.
// The build date as eight digits, for the predefined build-date macro.
extern const char *driver_build_date;  // owner: P1 (5.120)
// Markers of what the user set, as the reconciliation found it.
extern uint8_t user_set_opt_level;            // owner: P1 (5.120)
extern uint8_t user_set_optim_inline_val;     // owner: P1 (5.120)
extern uint8_t user_set_ip_flag;              // owner: P1 (5.120)
extern uint8_t user_set_ip_off_flag;          // owner: P1 (5.120)
extern uint8_t user_set_intrins_flag;         // owner: P1 (5.120)
extern uint8_t explicit_ext_insts_specified;  // owner: P1 (5.120)
extern uint8_t align_array_to_cache_line;     // owner: P1 (5.120)
// The profile file with ".dpi" and with ".spi", when one is named.
extern const char *dpi_file_name;  // owner: P1 (5.141, fix_additional_options)
extern const char *spi_file_name;  // owner: P1 (5.141, fix_additional_options)

// ---- Set by the compile step while it builds a self-check rerun.
extern int32_t is_self_check_compile;  // owner: P2 (5.104)
