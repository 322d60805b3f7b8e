#include "Runtime/CoreServices/Utilities/MonotonicClock.h"

#include <ctime>

namespace
{
struct Timebase
{
    uint64_t numerator;
    uint64_t denominator;
};

// CLOCK_MONOTONIC counts nanoseconds.
Timebase QueryTimebase()
{
    return Timebase{1, 1};
}
}

uint64_t GetMonotonicTimeTicks()
{
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<uint64_t>(now.tv_sec) * 1000000000ull + static_cast<uint64_t>(now.tv_nsec);
}

double GetMonotonicSeconds()
{
    return static_cast<double>(TimeTicksToNanoseconds(GetMonotonicTimeTicks())) * 1e-9;
}

uint64_t TimeTicksToNanoseconds(uint64_t ticks)
{
    static const Timebase timebase = QueryTimebase();
    if (timebase.denominator == 0)
        return 0;
    return ticks * timebase.numerator / timebase.denominator;
}
