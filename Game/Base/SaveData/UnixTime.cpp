/*
 * Converts between date-times and whole seconds by shifting ticks by the epoch's tick count and
 * scaling by the ticks in a second. Fractions of a second are lost on the way to seconds, so a
 * round trip restores a date-time only to the nearest second.
 */
#include "Game/Base/SaveData/UnixTime.h"

#include "Game/Base/GameAssembly.h"
#include "Platform/Corvane/Assembly.h"
#include "Platform/Corvane/Exceptions.h"

#include <cmath>

namespace
{
constexpr int64_t kEpochTicks = System::DateTime::kUnixEpochTicks;
}

System::DateTime UnixTime::get_Epoch()
{
    return System::DateTime::FromTicks(kEpochTicks, System::DateTime::kUtc);
}

int64_t UnixTime::ToUnixSeconds(System::DateTime value)
{
    // The difference is negative before the epoch. A difference worth 2.5 seconds becomes 2, and
    // one worth 3.5 becomes 4.
    const int64_t ticks = value.ToUniversalTime().get_Ticks() - kEpochTicks;
    // The default rounding mode takes halves to the even neighbour; every date-time's seconds fit
    // an int64, so no value overflows here.
    return static_cast<int64_t>(std::nearbyint(static_cast<double>(ticks) / System::DateTime::kTicksPerSecond));
}

bool UnixTime::IsRepresentable(int64_t seconds)
{
    // Integer division truncates toward zero, which moves both bounds inward to whole seconds that
    // still fit.
    constexpr int64_t kFirst = -kEpochTicks / System::DateTime::kTicksPerSecond;
    constexpr int64_t kLast = (System::DateTime::kMaxTicks - kEpochTicks) / System::DateTime::kTicksPerSecond;
    return seconds >= kFirst && seconds <= kLast;
}

System::DateTime UnixTime::FromUnixSeconds(int64_t seconds)
{
    // This test must precede the multiplication below: it keeps the product within the tick range,
    // so it cannot overflow an int64.
    if (!IsRepresentable(seconds))
        corvane::RaiseException(corvane::CoreLibrary().GetImage(), "System", "ArgumentOutOfRangeException",
                                "The seconds lie outside the range of a date-time.");
    return get_Epoch().AddTicks(seconds * System::DateTime::kTicksPerSecond);
}

CORVANE_DEFINE_CLASS(UnixTime, GameAssembly, "", "UnixTime",
                     corvane::kClassPublic | corvane::kClassAbstract | corvane::kClassSealed)
