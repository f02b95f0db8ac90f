// The questions to the assembler, the linker and gcc that a run will
// certainly ask, started side by side as soon as what they ask is known.
// Each is awaited where its answer is first used (the compiler proper's
// words, the link line); a question the run may not ask is left to be asked
// there. "Certainly" reads the settled options and the files named: a run
// that a failing tool or an error stops earlier leaves a started question
// unasked, its child ended and its files removed at exit.
#pragma once

// Whether the run compiles a Fortran source through the compiler proper,
// whose words carry the assembler's answer and the linker's version.
bool run_compiles_fortran();

// Whether the link will look a start file or its directories up in gcc's
// library search list (an ld link without IPO, of Fortran and assembly
// sources and objects, whose GNU driver is named plainly).
bool link_reads_gnu_search_list();

// Whether an option that the reconciliation answers by printing alone is
// given (answer_print_only_option): it ends the run before any compile.
bool answered_by_printing();

// Starts, without waiting, the assembler's version probe and "ld -v" when
// the run compiles a Fortran source through the compiler proper or, with
// `whole_program`, runs it over the objects of a link, and then also gcc's
// library search list when that link's line certainly looks a start file
// up in it. The reconciliation calls it beside gcc's questions, once the
// tools are named, and says whether the link runs the multi-file run (its
// link_runs_whole_program, whose rule is the reconciliation's own).
void start_compile_tool_queries(bool whole_program);

// Starts, without waiting, gcc's library search list when the link will look
// a start file or its directories up in it. Called once the options are
// settled.
void start_link_tool_queries();
