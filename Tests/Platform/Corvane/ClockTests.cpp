#include "Platform/Corvane/System/Clock.h"

#include <gtest/gtest.h>

#include <ctime>

namespace clock_tests
{
constexpr int64_t kUnixEpochTicks = 621355968000000000;
constexpr int64_t kSourceTicks = kUnixEpochTicks + 1798488000LL * 10000000;

int64_t FixedSource()
{
    return kSourceTicks;
}

// The system's real-time clock, read at full precision: `std::time` reads the kernel's coarse clock,
// which may still show the previous second when the precise one has passed it.
int64_t SystemTicks()
{
    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    return kUnixEpochTicks + static_cast<int64_t>(now.tv_sec) * 10000000 + now.tv_nsec / 100;
}

TEST(ClockTest, ASourceReplacesTheSystemClockAndATestTimeComesFirst)
{
    corvane::SetClockSource(&FixedSource);
    EXPECT_EQ(corvane::UtcNowTicks(), kSourceTicks);
    corvane::SetClockForTests(42);
    EXPECT_EQ(corvane::UtcNowTicks(), 42) << "a time set by a test wins over the source";
    corvane::ClearClockForTests();
    EXPECT_EQ(corvane::UtcNowTicks(), kSourceTicks);

    corvane::SetClockSource(nullptr);
    // Bracketed by system readings taken just before and after, so that however long a loaded
    // machine holds the thread between the calls, the reading must lie between them (with a second
    // of slack for a clock the runtime may read at a coarser step).
    const int64_t before = SystemTicks();
    const int64_t now = corvane::UtcNowTicks();
    const int64_t after = SystemTicks();
    EXPECT_GE(now, before) << "back on the system clock";
    EXPECT_LT(now, after + 10000000);
}
}
