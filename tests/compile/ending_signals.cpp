// Compiled by the tests, never linked: the table of the signals that end a
// run, as the tree has it, or with its rows read from a planted file first
// on the include path (planted/*/util/ending_signals.def: the tree's rows
// and one mistake), which must not compile.
#include "util/ending_signals.h"

static_assert(std::size(kEndingSignalRows) == std::size(kEndingSignals));
