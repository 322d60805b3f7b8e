#pragma once

#include <cstdint>
#include <string>

// A globally unique identifier: 16 bytes used as four 32-bit words read little-endian.
struct KestrumGUID
{
    uint32_t data[4] = {0, 0, 0, 0};

    bool IsValid() const { return (data[0] | data[1] | data[2] | data[3]) != 0; }
    bool operator==(const KestrumGUID& other) const
    {
        return data[0] == other.data[0] && data[1] == other.data[1] && data[2] == other.data[2] &&
               data[3] == other.data[3];
    }
};

static_assert(sizeof(KestrumGUID) == 16, "a GUID is 16 bytes");

// 32 lower-case hexadecimal digits: each word from its least significant nibble to its most
// significant, so each byte in memory order gives its low digit, then its high digit.
std::string FormatGUID(const KestrumGUID& guid);

// A new random GUID from the platform's UUID service; all zero (not valid), with an error logged,
// when the platform gives no randomness.
KestrumGUID CreateGUID();
