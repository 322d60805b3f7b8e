#pragma once

#include <cstdint>

// The one UTC clock behind DateTime.UtcNow, DateTime.Now and DateTimeOffset.UtcNow. Tests of game
// code set it to move time by hand; the engine never does.
namespace corvane
{
// UTC now as 100-nanosecond ticks since 0001-01-01: the set time, or the system clock.
int64_t UtcNowTicks();
// From now on the clock reads this instant (UTC ticks) until set again or cleared.
void SetClockForTests(int64_t utcTicks);
void ClearClockForTests();
}
