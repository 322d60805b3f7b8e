#pragma once

#include <cstdint>

// The one UTC clock behind DateTime.UtcNow, DateTime.Now and DateTimeOffset.UtcNow. Tests of game
// code set it to move time by hand; the engine never does. A player replaying a script on virtual
// time gives it a source of its own, so that the run repeats itself.
namespace corvane
{
// UTC now as 100-nanosecond ticks since 0001-01-01: the set time, or the system clock.
int64_t UtcNowTicks();
// From now on the clock reads this instant (UTC ticks) until set again or cleared.
void SetClockForTests(int64_t utcTicks);
void ClearClockForTests();
// From now on the clock reads the source (UTC ticks) instead of the system clock; null goes back to
// the system clock. A time set for tests comes first.
void SetClockSource(int64_t (*source)());
}
