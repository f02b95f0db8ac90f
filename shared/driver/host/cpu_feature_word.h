// The processor feature word: one bit per class of the maker's processors,
// higher bits for newer classes, filled from the processor identification
// instruction the first time it is needed.
#pragma once

#include <cstdint>

// Bits of the feature word.
inline constexpr uint32_t CPU_CLASS_GENERIC = 1u << 0;
inline constexpr uint32_t CPU_CLASS_SSE2 = 1u << 9;
inline constexpr uint32_t CPU_CLASS_SSE3 = 1u << 11;
inline constexpr uint32_t CPU_CLASS_SSSE3 = 1u << 12;
inline constexpr uint32_t CPU_CLASS_SSE4_1 = 1u << 13;
inline constexpr uint32_t CPU_CLASS_LOW_POWER = 1u << 14;
inline constexpr uint32_t CPU_CLASS_SSE4_2 = 1u << 15;

// 0 until morva_cpu_indicator_init has run.
extern "C" uint32_t __morva_cpu_indicator;

// Fills the feature word from the processor's feature bits.
extern "C" void morva_cpu_indicator_init();
