// Diagnostic-control options: the lists of message numbers and mnemonics the
// compiler proper receives (the list helpers they share with the early
// prescan are in cmdline/diag_ids.h).
#pragma once

#include <cstdint>

#include "driver/base/argvects.h"

// Set by "-diag-disable warn"; the reconciliation turns it into the static
// verifier's error setting.
extern uint8_t sv_error_flag;
