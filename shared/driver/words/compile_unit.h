// What one run of the compiler proper compiles, as the runner that starts it
// fills it in for the word builders (be_words.h, be_extra_words.h): the file,
// where its outputs go, and which run of the IPO compilation or of the
// self-check it is. The builders read it and nothing the runners set.
#pragma once

#include <cstdint>

// Which run of the IPO compilation a compile is: none outside it, else the
// whole-program run or one of the group runs that follow it.
enum class ipo_run : uint8_t { none, whole_program, group };

struct compile_unit {
  const char *source;        // the source the words name
  int32_t kind;              // its member type
  const char *object;        // its object file, or null
  const char **asm_store;    // receives the assembly file the driver assembles, or null
  // The driver assembles what the compiler proper writes: OPT_use_asm_flag
  // as the runner found it, or a run that switched to its backup assembly
  // file (the self-check rerun after it then writes assembly too).
  bool use_asm;
  ipo_run ipo = ipo_run::none;  // the run of the IPO compilation, if any
  int32_t ipo_group = 0;        // the group's number in a group run
  const char *ipo_short_data_info = nullptr;  // the whole-program run's short-data control file
  bool self_check = false;      // the self-check rerun, which names its own assembly file
  // Runs the profile merge that a profile-use compile needs before its words
  // are complete; null for none.
  void (*merge_profiles)() = nullptr;
};
