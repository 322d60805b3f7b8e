#pragma once

#include <cstdint>

// The host's monotonic clock. Ticks are counted in a timebase of numerator / denominator
// nanoseconds per tick; on this host the timebase is 1/1.
uint64_t GetMonotonicTimeTicks();
// Seconds of the monotonic clock since an arbitrary fixed point.
double GetMonotonicSeconds();
// ticks x numerator / denominator of the timebase, queried on first use; 0 when the denominator is 0.
uint64_t TimeTicksToNanoseconds(uint64_t ticks);
