// The packed value of the numeric-value entries of the option table: byte 0
// the exclusive maximum (0 for none), byte 1 whether there is a default,
// bytes 2 and 3 the default as a signed 16-bit number.
#pragma once

#include <cstdint>

constexpr int32_t VAL_PACK(uint8_t max, uint8_t has_default, int16_t def) {
  return static_cast<int32_t>(static_cast<uint32_t>(max) | static_cast<uint32_t>(has_default) << 8 |
                              static_cast<uint32_t>(static_cast<uint16_t>(def)) << 16);
}

constexpr uint8_t val_max(int32_t value) { return static_cast<uint8_t>(value & 0xff); }
constexpr bool val_has_default(int32_t value) { return ((value >> 8) & 0xff) != 0; }
constexpr int16_t val_default(int32_t value) {
  return static_cast<int16_t>(static_cast<uint16_t>(static_cast<uint32_t>(value) >> 16));
}

static_assert(val_max(VAL_PACK(101, 1, 100)) == 101);
static_assert(val_has_default(VAL_PACK(0, 1, -2)) && val_default(VAL_PACK(0, 1, -2)) == -2);
static_assert(!val_has_default(VAL_PACK(5, 0, 0)) && val_default(VAL_PACK(5, 0, 0)) == 0);
