// The copies of the run settings below the options: main takes them from
// the option globals once the command line is read (copy_service_settings),
// and run/, files/, tools/ and host/ read only these, never the options
// themselves.
#pragma once

#include <cstdint>

// The echo levels: the values of drv_trace_level and of the verbosity
// OPT_verbosity_val it is copied from.
namespace echo_level {
inline constexpr int32_t silent = 0;            // run silently
inline constexpr int32_t dry_run = 1;           // -#, -dryrun: one argument per line, no run
inline constexpr int32_t echo_and_run = 2;      // -#x, -watch: one argument per line, and run
inline constexpr int32_t one_line_and_run = 3;  // -v: one line and the include search list, and run
inline constexpr int32_t silent_dry_run = -1;   // neither echo nor run

constexpr bool echoes(int32_t level) { return level > silent; }
constexpr bool runs(int32_t level) { return level != dry_run && level != silent_dry_run; }
}  // namespace echo_level

extern int32_t drv_trace_level;         // an echo level
extern uint8_t drv_keep_argfiles_flag;  // kept argument files, named after the tool
extern uint8_t drv_ipo_mo;              // multi-object IPO compilation is active
extern int32_t ipo_mo_file_number;      // the current IPO object, from 1
extern uint8_t sv_partitioning;         // static-verification partitioning is active
extern int32_t sv_part_number;          // the current partition

// Sets the echo level, and the kept-argument-file flag when given, for its
// lifetime; then each gets back the value it had before, unless it was
// changed meanwhile: a source list that stops the run ("##", ipo_compile)
// silences the rest of it.
class run_settings_hold {
 public:
  explicit run_settings_hold(int32_t level);
  run_settings_hold(int32_t level, uint8_t keep_argfiles);
  ~run_settings_hold();
  run_settings_hold(const run_settings_hold &) = delete;
  run_settings_hold &operator=(const run_settings_hold &) = delete;

 private:
  int32_t level_, previous_level_;
  uint8_t keep_argfiles_, previous_keep_argfiles_;
};
