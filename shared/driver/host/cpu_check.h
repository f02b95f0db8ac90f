// The minimum-processor test run at start-up.
#pragma once

#include <cstdint>

// 2 when __MORVA_COMPILER_CPU_CHECK is set, 1 when the processor lacks
// SSE2, 0 when it qualifies.
int32_t CPUCheck_Min_V4();
