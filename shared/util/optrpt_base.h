// The phases of the optimisation report: the fixed list of phase names, the
// phase mask the report options build, and the listing of
// "-opt-report-help".
#pragma once

#include <cstdint>

// Indices 0 ("first") and 53 ("last") bound the 52 phases 1 to 52.
inline constexpr int32_t OPTRPT_PHASE_LAST = 53;
// A mask is 53 characters "0" or "1" and a terminator; position i says
// whether phase i is selected.
inline constexpr int32_t OPTRPT_MASK_SIZE = OPTRPT_PHASE_LAST + 1;

int32_t OPTRPT_Init_Phases(char *mask);
// Selects every phase whose name begins with the text (case-blind); 1 when
// one was selected, else 0.
int32_t OPTRPT_Set_Phase(char *mask, const char *phase);
const char *OPTRPT_Phase_Name(int32_t index);

// Prints the phases that can be named, on standard output.
void do_opt_report_help();
