// The definitions of the service layer's run settings, and
// run_settings_hold, which sets two of them for a scope and gives them back.
// main copies the settings from the options (copy_service_settings).

#include "driver/run/run_settings.h"

int32_t drv_trace_level = 0;
uint8_t drv_keep_argfiles_flag = 0;
uint8_t drv_ipo_mo = 0;
int32_t ipo_mo_file_number = 0;
uint8_t sv_partitioning = 0;
int32_t sv_part_number = 0;

run_settings_hold::run_settings_hold(int32_t level)
    : run_settings_hold(level, drv_keep_argfiles_flag) {}

run_settings_hold::run_settings_hold(int32_t level, uint8_t keep_argfiles)
    : level_(level), previous_level_(drv_trace_level), keep_argfiles_(keep_argfiles),
      previous_keep_argfiles_(drv_keep_argfiles_flag) {
  drv_trace_level = level;
  drv_keep_argfiles_flag = keep_argfiles;
}

run_settings_hold::~run_settings_hold() {
  if (drv_trace_level == level_) drv_trace_level = previous_level_;
  if (drv_keep_argfiles_flag == keep_argfiles_) drv_keep_argfiles_flag = previous_keep_argfiles_;
}
