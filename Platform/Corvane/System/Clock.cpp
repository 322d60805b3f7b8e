/*
 * Gives UTC time from the test time if set, else the installed source, else the system clock; both
 * overrides are atomics, so any thread may change them.
 */
#include "Platform/Corvane/System/Clock.h"

#include <atomic>
#include <ctime>

namespace corvane
{
namespace
{
constexpr int64_t kUnixEpochTicks = 621355968000000000;
constexpr int64_t kNoSetTime = -1;

std::atomic<int64_t> g_SetTicks{kNoSetTime};
std::atomic<int64_t (*)()> g_Source{nullptr};
}

int64_t UtcNowTicks()
{
    const int64_t set = g_SetTicks.load(std::memory_order_acquire);
    if (set != kNoSetTime)
        return set;
    if (int64_t(*source)() = g_Source.load(std::memory_order_acquire))
        return source();
    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    // A second is 10000000 ticks and a tick 100 ns, so 1.5 s adds 15000000.
    return kUnixEpochTicks + static_cast<int64_t>(now.tv_sec) * 10000000 + now.tv_nsec / 100;
}

void SetClockForTests(int64_t utcTicks)
{
    // Negative input becomes 0, because -1 would mean that no time is set.
    g_SetTicks.store(utcTicks < 0 ? 0 : utcTicks, std::memory_order_release);
}

void ClearClockForTests()
{
    g_SetTicks.store(kNoSetTime, std::memory_order_release);
}

void SetClockSource(int64_t (*source)())
{
    g_Source.store(source, std::memory_order_release);
}
}
