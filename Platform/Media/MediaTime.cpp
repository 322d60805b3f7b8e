#include "Platform/Media/MediaTime.h"

#include <cmath>

namespace media
{
MediaTime MediaTime::FromSeconds(double seconds, int32_t timescale)
{
    if (timescale <= 0 || !std::isfinite(seconds))
        return MediaTime{};
    return MediaTime{static_cast<int64_t>(std::llround(seconds * timescale)), timescale, kValid, 0};
}

double MediaTime::Seconds() const
{
    return IsValid() && timescale > 0 ? static_cast<double>(value) / timescale : 0.0;
}

int Compare(const MediaTime& a, const MediaTime& b)
{
    // Cross-multiplied in 128 bits, so that no timescale loses precision.
    const __int128 left =
        static_cast<__int128>(a.IsValid() ? a.value : 0) * (b.IsValid() && b.timescale > 0 ? b.timescale : 1);
    const __int128 right =
        static_cast<__int128>(b.IsValid() ? b.value : 0) * (a.IsValid() && a.timescale > 0 ? a.timescale : 1);
    return left < right ? -1 : (left > right ? 1 : 0);
}
}
