#pragma once

#include <cstdint>
#include <string>

// A 128-bit content hash (two 64-bit halves). All zero means "no hash".
struct Hash128
{
    uint64_t first = 0;
    uint64_t second = 0;

    void Reset()
    {
        first = 0;
        second = 0;
    }
    bool IsValid() const { return first != 0 || second != 0; }
    bool operator==(const Hash128& other) const { return first == other.first && second == other.second; }
    bool operator!=(const Hash128& other) const { return !(*this == other); }
};

static_assert(sizeof(Hash128) == 16, "a 128-bit hash is 16 bytes");

// 32 lower-case hexadecimal digits: the 16 bytes in memory order, high digit first.
std::string FormatHash128(const Hash128& hash);
