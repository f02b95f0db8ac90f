// Temporary files and the removal list emptied at exit. Every temporary
// file of a run lives in one private directory (mode 0700), made on first
// use in the temporary directory and removed at exit. So do the tools'
// own: each tool gets as TMPDIR a directory inside it, removed whole at
// exit, so that what a killed tool leaves there goes with the run.
#pragma once

#include <cstdint>

// The temporary directory, copied by main from the option reset's value.
extern const char *drv_temp_dir_name;
// Keep the temporary files ("-i_save-temps"): nothing is removed at exit.
extern uint8_t save_temp_files_flag;

// The first of TMP, TMPDIR and TEMP that names a directory we may write
// and search, as set; else "/tmp".
char *get_default_temp_dir();

// A new unique name: the private directory, "/", the driver's name, six
// unique characters and `suffix`. No file of that name exists yet.
char *temp_name(const char *suffix);

// Puts a name on the removal list, with the signals held off meanwhile.
void rmv_add(const char *name, int32_t kind);

// Holds a name off the removal list until rmv_add puts it there: a file made
// ahead of its turn (a query started early) takes its place on the list, and
// in the echo of the removals, where its answer is read. A name still held at
// exit is removed without echo, after the list.
void rmv_hold(const char *name);

// Removes every file on the removal list (verbose_remove), then every name
// still held, then the private directory when it is empty.
void remove_files();
// Echoes "rm NAME" (or "keeping NAME") at the echo levels above 0, and
// removes the file unless temporary files are kept.
void verbose_remove(const char *name);
// The tools' temporary directory, "tools" inside the private directory,
// made with it on the first call; null when it cannot be made (the tools
// then keep the TMPDIR they inherit). Nothing is reported.
const char *tools_temp_dir();

// Removes the parts beside the user's outputs that the notes in the tools'
// directory name, of the stand-ins that have ended (a live one may still
// be placing its part); once a failed tool's run has ended.
void remove_parts_left();

// Removes the tools' directory whole, first the parts beside the user's
// outputs that the stand-ins' notes in it name (util/part_note.h), and
// then the private directory when it is empty; with temporaries kept, only
// those parts. Safe to call more than once.
void remove_temp_dir();
