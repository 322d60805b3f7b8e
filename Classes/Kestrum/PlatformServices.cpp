/*
 * Provides the processor count and a start-up clock that begins at its first use, so the first
 * call returns a value close to 0 whatever the system's uptime.
 */
#include "Classes/Kestrum/PlatformServices.h"

#include "Classes/Kestrum/DeviceFacts.h"

#include <cstdint>
#include <ctime>
#include <mutex>

int GetProcessorCount()
{
    const int count = ShellProcessorCount();
    return count > 0 ? count : 1;
}

namespace
{
// The clock counts nanoseconds.
constexpr double kSecondsPerClockUnit = 1e-9;

uint64_t MonotonicClockUnits()
{
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<uint64_t>(now.tv_sec) * 1000000000u + static_cast<uint64_t>(now.tv_nsec);
}

std::once_flag s_StartOnce;
uint64_t s_Start = 0;
}

double GetTimeSinceStartup(double& secondsPerUnit)
{
    std::call_once(s_StartOnce, [] { s_Start = MonotonicClockUnits(); });
    secondsPerUnit = kSecondsPerClockUnit;
    // The subtraction is done in whole nanoseconds and only the difference becomes a double, so a
    // long uptime costs no precision.
    return static_cast<double>(MonotonicClockUnits() - s_Start) * kSecondsPerClockUnit;
}

double GetTimeSinceStartup()
{
    double secondsPerUnit;
    return GetTimeSinceStartup(secondsPerUnit);
}

void NotifySceneChange() {}
