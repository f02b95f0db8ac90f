// The steps main runs after the early exits that have not landed yet: the
// option reconciliation, the link steps and the profile tool; and what the
// compile steps read from modules that have not landed yet: the compiler
// proper's words, the reconciliation's redirections and markers. Each is a
// placeholder (pending.cpp) until its module lands.
#pragma once

#include <cstdint>

#include "driver/base/argvects.h"

void fix_options_and_globals();
int32_t do_pre_link();
int32_t do_post_link(int32_t status);
int32_t do_tool();

// The reconciliation's results that every preprocessor and compiler-proper
// run reads.
extern const char *drv_stdout;         // owner: P1 (5.120)
extern const char *drv_stderr;         // owner: P1 (5.120)
extern uint8_t saved_use_asm_flag;     // owner: P1 (5.120)
extern const char *driver_build_date;  // owner: P1 (5.120)

// The compiler proper's words and the names they choose.
void add_all_qvf_fe_options(argvect &words, const char *source);  // owner: W (5.123)
void add_be_diag_options(argvect &words);                          // owner: W (5.123)
void add_be_options(argvect &words, const char *source, int32_t kind, const char **asm_store,
                    const char *obj);                               // owner: W (5.124)
extern const char *be_asm_backup_file_name;    // owner: W (5.124)
extern int is_self_check_compile;              // owner: W (5.124)
extern const char *self_check_asm_file;        // owner: W (5.124)
extern const char *self_check_asm_check_file;  // owner: W (5.124)
void add_cmdline_objs_for_sv(argvect &words, const argvect &inputs);  // owner: the IPO issue (5.141)
