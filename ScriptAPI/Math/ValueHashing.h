#pragma once

#include <bit>
#include <cstdint>

// The float semantics the value types share: hashing by bit pattern and the class library's float
// equality, under which NaN equals NaN and +0 equals -0.

namespace KestrumEngine
{
// The float's 32-bit pattern read as an int32: +0 and -0 hash differently.
inline int32_t FloatHash(float value)
{
    return std::bit_cast<int32_t>(value);
}

// Shifts on 32 bits: << wraps, >> extends the sign.
inline int32_t HashShiftLeft(int32_t value, int bits)
{
    return static_cast<int32_t>(static_cast<uint32_t>(value) << bits);
}

// h(x) XOR (h(y) << 2) XOR (h(z) >> 2) XOR (h(w) >> 1), from the parts' hash codes.
inline int32_t CombineHashes(int32_t x, int32_t y, int32_t z, int32_t w)
{
    return x ^ HashShiftLeft(y, 2) ^ (z >> 2) ^ (w >> 1);
}

inline bool FloatEquals(float a, float b)
{
    return a == b || (a != a && b != b);
}
}
