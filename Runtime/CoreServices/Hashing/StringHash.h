#pragma once

#include <cstdint>

// FNV-1a over the bytes taken as signed 8-bit values (so bytes of 0x80 and above flip the upper 24
// bits too), followed by a final avalanche. Used for name lookups.
uint32_t ComputeStringHash(const char* text);
