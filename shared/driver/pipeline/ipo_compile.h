// The multi-file IPO compilation before the link: the compiler proper runs
// once over every object of the link (the whole-program run), writes the
// control files that split the program into groups, and then runs once per
// group, serially or in job-table slots; the link list is then replaced by
// the objects the group runs made. The IPO words of those runs are the
// back-end words' (be_extra_words.h); the IPO link itself is the target's.
#pragma once

#include <cstdint>

#include "driver/base/argvects.h"
#include "driver/words/compile_unit.h"

// The current IPO run's object, its nominal source (the object's name with
// ".f"), and its assembly file (null unless assembly output is asked for).
// Set by do_ipo_compile before each run; compile_ipo hands them to the run
// in its compile_unit, and be_ipo_asm_name is the run's assembly store.
extern const char *be_ipo_obj_name;
extern const char *be_ipo_src_name;
extern const char *be_ipo_asm_name;

// The program's stem handed to the compiler proper ("-o" name's base name
// cut at its first "."); empty for none.
extern const char *mo_unique_name;

// The step's phase: the whole-program run (and the verifier's partitions
// after it), then the group runs; none before the step. Handed to the
// back-end words in each run's compile_unit.
extern ipo_run ipo_mo_phase_val;

// The control files of this run: the new link list and the short-data
// info. The object list is OPT_optim_ipo_list_name; the source list and the
// link-script fragment are declared with the IPO link (link/ipo_link.h).
extern const char *ipo_newlink_name;
extern const char *ipo_short_data_info;

// Objects taken from "-Wl," link words when gcc drives the link.
extern argvect wl_objectsv;

// 0 when the link may follow, else a nonzero status: error
// `ipo_obj_name_conflicts_with_input_name` when an IPO object would
// overwrite an input (1), the status of a failed run after error
// `error_during_IPO_compilation`, error `error_opening_IPO_object_list` for
// a missing object or new link list (1), error
// `error_reading_source_file_list` for a source list without a first line
// (1). Warning `no_file_specified_for_IPO_opts` when no object is named. A
// malformed short-data info is an internal error. In
// the static-verification launch the partitions of the verifier's source
// list run after the whole-program run, and the run ends with the status of
// the last failed partition (0 when none failed).
int32_t do_ipo_compile();

// Appends the lines of the list file `path` to `first`, and after its first
// ";;" line to `second` when `split` is set. 0; 1 after error
// `error_opening_IPO_object_list` when the file cannot be opened (a warning
// and 0 when commands are only shown).
int32_t read_ipo_list_name(const char *path, argvect &first, argvect &second, bool split);

// One IPO run of the compiler proper over `words` (freed here) for
// be_ipo_obj_name, waited for (no_slot) or started in `slot`; its
// compile_unit carries the run's names, its kind and where it stops. Under
// "-ipo-S" the phase limit becomes assembly for the rest of the run. Its
// status; a failed waited-for run is error `error_during_IPO_compilation`.
// compiling_ipo_flag is 1 during the call and 0 again when it returns.
int32_t compile_ipo(argvect &words, int32_t slot);

// Completion callback of an IPO run started in a slot: error
// `error_during_IPO_compilation` for a failed run; otherwise the backup
// switch and the assembly of its output.
int32_t post_process_ipo_mo(int32_t slot);
