// What one run of the compiler proper compiles, as the runner that starts it
// fills it in for the word builders (be_words.h, be_extra_words.h) and for
// its own result handling: the file, where the run stops, where its outputs
// go, and which run of the IPO compilation or of the self-check it is. The
// builders read it and the settled options, and of what the runners set
// only the run-wide C++ switches that a C++ source turns on for the rest of
// the run (base/globals.h).
#pragma once

#include <cstdint>

// Which run of the IPO compilation a compile is: none outside it, else the
// whole-program run or one of the group runs that follow it.
enum class ipo_run : uint8_t { none, whole_program, group };

// An output option as a run sees it: the name and its output_kind
// (strings_paths.h).
struct output_option {
  const char *name;
  int32_t kind;
};

// The compile-bisection range of IPO objects, from and to, -1 for an end
// not given.
struct object_range {
  int32_t from;
  int32_t to;
};

// The control files the whole-program IPO run hands the compiler proper,
// which writes them; null outside that run.
struct ipo_control_files {
  const char *source_list = nullptr;
  const char *short_data_info = nullptr;
  const char *link_script = nullptr;
};

struct compile_unit {
  const char *source;      // the source the words name
  int32_t kind;            // its member type
  const char *object;      // its object file, or null
  const char **asm_store;  // receives the assembly file the driver assembles, or null
  // The driver assembles what the compiler proper writes: OPT_use_asm_flag
  // as the runner found it, or a run that switched to its backup assembly
  // file (the self-check rerun after it then writes assembly too).
  bool use_asm;
  int32_t phase_limit;            // where the run stops: a phase of options.h
  output_option assembly_output;  // the assembly file asked for by name, if any
  const char *report_file;        // the optimisation report's file, or null
  object_range bisection;         // the objects the bisection compiles
  ipo_run ipo = ipo_run::none;    // the run of the IPO compilation, if any
  int32_t ipo_group = 0;          // the group's number in a group run
  ipo_control_files ipo_files{};  // the whole-program run's control files
  bool self_check = false;        // the self-check rerun, which names its own assembly file
  // Runs the profile merge that a profile-use compile needs before its words
  // are complete; null for none.
  void (*merge_profiles)() = nullptr;
};

// A compile of `source` (of member type `kind`) into `object` as the settled
// options have it: outside the IPO compilation, no self-check rerun, no
// profile merge. The runner changes what its run does otherwise.
compile_unit compile_of(const char *source, int32_t kind, const char *object,
                        const char **asm_store);

// The assembly file the user asked for when compiling `unit`: named by its
// assembly output, else after its source in the current directory.
const char *user_assembly_name(const compile_unit &unit);
