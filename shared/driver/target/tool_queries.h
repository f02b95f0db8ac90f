// The questions to the assembler, the linker and gcc that a run will
// certainly ask, started side by side once the options are settled. Each is
// awaited where its answer is first used (the compiler proper's words, the
// link line); a question the run may not ask is left to be asked there.
#pragma once

// Starts, without waiting, the assembler's version probe and "ld -v" when
// the run compiles a Fortran source through the compiler proper, and gcc's
// library search list when the link will look a start file or its
// directories up in it. Reports nothing: a child that fails is seen, and its
// messages shown, where it is awaited.
void start_certain_tool_queries();
