// The minimum-processor test, by the processor identification instruction.
// main runs it at start-up and reports the failure itself.

#include "driver/host/cpu_check.h"

#include <cpuid.h>

#include "env/env_vars.h"

int32_t CPUCheck_Min_V4() {
  if (env_value(env_var::cpu_check) != nullptr) return 2;
  unsigned eax = 0, ebx = 0, ecx = 0, edx = 0;
  if (__get_cpuid(1, &eax, &ebx, &ecx, &edx) == 0) return 1;
  return (edx & bit_SSE2) != 0 ? 0 : 1;
}
