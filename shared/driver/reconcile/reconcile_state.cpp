// The values the option reconciliation settles beside the option globals,
// at their values before it runs.
#include "driver/reconcile/reconcile_state.h"

#include "driver/options/options.h"

uint8_t align_array_to_cache_line = 1;
flag3 optim_ftz_flag3 = tri_state::not_given;
uint8_t enable_rtc_flag = 0;
uint8_t user_set_opt_level = 0;
uint8_t user_set_optim_inline_val = 0;
uint8_t user_set_ip_flag = 0;
uint8_t user_set_ip_off_flag = 0;
uint8_t user_set_intrins_flag = 0;
uint8_t explicit_ext_insts_specified = 0;
const char *drv_stdout = nullptr;
const char *drv_stderr = nullptr;
const char *self_check_stdout_file = nullptr;
const char *self_check_stderr_file = nullptr;
const char *driver_build_date = nullptr;
const char *cfe_wchartype_option = nullptr;
