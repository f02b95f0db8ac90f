// The profile and IPO checks of the reconciliation: fix_additional_options
// settles the profile and IPO settings once and names the profile files.
// One step of the reconciliation (reconcile.h). Beside it, the rule of the
// IPO level, said once for the reconciliation and for the tools' questions
// it starts before settling the level.
#pragma once

// The profile files derived from "-prof-file": its name with ".dpi" and
// ".spi" in place of its suffix; null without one. Set by
// fix_additional_options; read by the back-end words and the profile merge.
extern const char *dpi_file_name;
extern const char *spi_file_name;

// Whether IPO is on at any level.
bool ipo_on();

// The rule of the IPO level, said once: on with an IPO phase ("-ipo-c",
// "-ipo-S") or the verifier's launch, whatever "-no-ipo" says; else on with
// "-ipo" or in a run without sources (a link of objects alone), unless
// "-no-ipo". It reads what the reader left and answers the same before the
// reconciliation and at settle_ipo_level, which sets the level by it;
// instrumentation turns the level off again later (fix_additional_options).
bool ipo_settles_on();

// Whether an item of the link is named as an object, which settle_ipo_level
// makes one for the multi-file run when IPO is on (a "-Wl," word stays the
// linker's).
bool named_as_object(const char *item);

// Whether the run links objects alone: a link, no source, and an item for
// the multi-file run to take (an object, a library, or one named as an
// object). The command line settles it.
bool link_of_objects_alone();

// Whether the link runs the multi-file run over the objects alone, said
// before the reconciliation (discover_gcc starts the tools' questions by
// it): a link of objects alone whose IPO level settles on, not turned off
// by instrumentation, and no print-only option, which ends the run before
// the link. After the reconciliation the same run is link_of_objects_alone
// with ipo_on (tests/unit/link/tool_queries_test.cpp holds the two
// together for every option of the table).
bool link_runs_whole_program();

// Checks the profile and IPO settings against each other (the profile and
// IPO conflict warnings), marks the libraries that profiling needs, and
// names the profile files. A profile directory that does not exist is error
// `dir_does_not_exist` and ends the run with status 1.
void fix_additional_options();
