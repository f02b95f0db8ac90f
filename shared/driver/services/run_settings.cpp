/*
 * Holds the shared run settings; until set, tools run without echo.
 */
#include "driver/services/run_settings.h"

int32_t drv_trace_level = 0;
uint8_t drv_keep_argfiles_flag = 0;
uint8_t drv_ipo_mo = 0;
int32_t ipo_mo_file_number = 0;
uint8_t sv_partitioning = 0;
int32_t sv_part_number = 0;
