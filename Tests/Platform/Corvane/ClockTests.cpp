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

int64_t SystemTicks()
{
    return kUnixEpochTicks + static_cast<int64_t>(std::time(nullptr)) * 10000000;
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
    const int64_t now = corvane::UtcNowTicks();
    EXPECT_LE(now, SystemTicks() + 20000000) << "back on the system clock";
    EXPECT_GE(now, SystemTicks() - 20000000);
}
}
