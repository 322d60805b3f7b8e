#include "Platform/Corvane/System/DateTime.h"

#include "Platform/Corvane/Exceptions.h"

#include <ctime>

namespace System
{
namespace
{
constexpr int64_t kMaxTicks = 3155378975999999999; // 9999-12-31 23:59:59.9999999

// The host's offset from UTC, in seconds, for a local time given as seconds since 1970.
int64_t LocalOffsetSeconds(int64_t localSeconds)
{
    const time_t asUtc = static_cast<time_t>(localSeconds);
    tm broken{};
    if (gmtime_r(&asUtc, &broken) == nullptr)
        return 0;
    broken.tm_isdst = -1;
    const time_t instant = mktime(&broken); // the broken-down time read as local time
    if (instant == static_cast<time_t>(-1))
        return 0;
    return localSeconds - static_cast<int64_t>(instant);
}
}

void DateTime::Construct(int64_t ticks)
{
    if (ticks < 0 || ticks > kMaxTicks)
        corvane::RaiseException(corvane::CoreLibrary().GetImage(), "System", "ArgumentOutOfRangeException",
                                "Ticks must be between DateTime.MinValue.Ticks and DateTime.MaxValue.Ticks.\n"
                                "Parameter name: ticks");
    dateData = static_cast<uint64_t>(ticks);
}

DateTime DateTime::ToUniversalTime()
{
    if (get_Kind() == kUtc)
        return *this;
    const int64_t ticks = get_Ticks();
    const int64_t localSeconds = (ticks - kUnixEpochTicks) / kTicksPerSecond;
    int64_t utcTicks = ticks - LocalOffsetSeconds(localSeconds) * kTicksPerSecond;
    if (utcTicks < 0)
        utcTicks = 0;
    if (utcTicks > kMaxTicks)
        utcTicks = kMaxTicks;
    return DateTime{static_cast<uint64_t>(utcTicks) | (static_cast<uint64_t>(kUtc) << 62)};
}
}

CORVANE_DEFINE_VALUE_TYPE(System::DateTime, 8, corvane::CoreLibrary, "System", "DateTime",
                          corvane::kClassPublic | corvane::kClassSerializable,
                          CORVANE_FIELD(dateData, corvane::kFieldPrivate),
                          CORVANE_METHOD_NAMED(".ctor", &Self::Construct), CORVANE_METHOD(get_Ticks),
                          CORVANE_METHOD(get_Kind), CORVANE_METHOD(ToUniversalTime))
