// Files kept for the user under fixed names: the argument files of "-K" and
// the intermediates "-save-temps" and "-keep" keep (preprocessed sources,
// assembly files, objects). A run never works in a kept name: its tools
// write and read its own temporaries, and each kept file is made whole
// beside its name, under a name of its own, and renamed into place. Runs
// side by side in one directory then each read only what they wrote, and a
// kept name always holds one whole file of one run. A symbolic link under a
// kept name is refused, never written through or replaced.
#pragma once

#include <string_view>

enum class kept_result { placed, is_link, not_opened, not_written };

// Makes the kept file `name` hold `text`. Reports nothing; the caller names
// the failure, whose cause errno then holds (ELOOP for a symbolic link).
// The part is made under a short name in the same directory, so any name
// that fits there can be kept.
kept_result keep_text(const char *name, std::string_view text);

// Makes the kept file `name` a copy of the file `from`. Reports nothing;
// errno as for keep_text.
kept_result keep_copy(const char *name, const char *from);

// Notes that the temporary `temp`, once the step that writes it has
// succeeded, is kept as `kept`.
void plan_kept_copy(const char *temp, const char *kept);

// The kept name planned for `temp` and not yet placed; null when none.
const char *kept_copy_of(const char *temp);

// The step that wrote `temp` has succeeded: its planned copy goes into
// place. At the echo levels above 0 writes "cp TEMP KEPT" and an empty line
// on standard error; copies only at the levels that run tools. A symbolic
// link under the kept name is error kept_intermediate_is_link1, a copy that
// cannot be made error file_not_writable followed by remark
// file_not_written_cause with the system's text for the cause; both end the
// run with status 1
// (driver_exit). Does nothing for a name with no plan, and places each plan
// once.
void place_kept_copy(const char *temp);
