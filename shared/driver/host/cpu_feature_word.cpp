// Fills the processor feature word from the identification instruction.
// Its one caller is the host processor query in host_setup.cpp.

#include "driver/host/cpu_feature_word.h"

#include <cpuid.h>

uint32_t __morva_cpu_indicator = 0;

void morva_cpu_indicator_init() {
  uint32_t word = CPU_CLASS_GENERIC;
  unsigned eax = 0, ebx = 0, ecx = 0, edx = 0;
  if (__get_cpuid(1, &eax, &ebx, &ecx, &edx) != 0) {
    if (edx & bit_SSE2) word |= CPU_CLASS_SSE2;
    if (ecx & bit_SSE3) word |= CPU_CLASS_SSE3;
    if (ecx & bit_SSSE3) word |= CPU_CLASS_SSSE3;
    if (ecx & bit_SSE4_1) word |= CPU_CLASS_SSE4_1;
    if (ecx & bit_SSE4_2) word |= CPU_CLASS_SSE4_2;
  }
  __morva_cpu_indicator = word;
}
