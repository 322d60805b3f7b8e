#pragma once

#include "Platform/Corvane/DeclarationKit.h"

namespace System
{
// System.DateTime: 100-nanosecond ticks since 0001-01-01 in the low 62 bits, the kind (0
// unspecified, 1 UTC, 2 local) in the top two.
struct DateTime
{
    CORVANE_VALUE_TYPE(DateTime)

    static constexpr int64_t kTicksPerSecond = 10000000;
    static constexpr int64_t kUnixEpochTicks = 621355968000000000;
    static constexpr uint64_t kTicksMask = 0x3FFFFFFFFFFFFFFFull;
    enum Kind : uint64_t
    {
        kUnspecified = 0,
        kUtc = 1,
        kLocal = 2,
    };

    // The constructor from ticks (kind unspecified); ticks outside 0001-9999 raise
    // System.ArgumentOutOfRangeException.
    void Construct(int64_t ticks);
    int64_t get_Ticks() { return static_cast<int64_t>(dateData & kTicksMask); }
    int32_t get_Kind() { return static_cast<int32_t>(dateData >> 62); }
    // UTC stays; local and unspecified times are taken as local time and shifted by the host's
    // offset from UTC at that time.
    DateTime ToUniversalTime();

    uint64_t dateData;
};
}
