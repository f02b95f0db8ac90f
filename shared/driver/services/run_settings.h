// The service layer's copies of the run settings: main takes them from the
// option globals once the command line is read (copy_service_settings), and
// the services read only these, never the options themselves.
#pragma once

#include <cstdint>

//   drv_trace_level: 0 run silently; 1 echo one argument per line, do not
//   run; 2 echo one argument per line and run; 3 echo on one line with the
//   include search list and run; -1 neither echo nor run.
extern int32_t drv_trace_level;
extern uint8_t drv_keep_argfiles_flag;  // kept argument files, named after the tool
extern uint8_t drv_ipo_mo;              // multi-object IPO compilation is active
extern int32_t ipo_mo_file_number;      // the current IPO object, from 1
extern uint8_t sv_partitioning;         // static-verification partitioning is active
extern int32_t sv_part_number;          // the current partition
