#pragma once

#include <cstdint>

namespace media
{
// A rational media time: value / timescale seconds, valid when bit 0 of flags is set.
struct MediaTime
{
    int64_t value = 0;
    int32_t timescale = 0;
    uint32_t flags = 0;
    int64_t epoch = 0;

    static constexpr uint32_t kValid = 1;

    // The valid zero time.
    static MediaTime Zero() { return MediaTime{0, 1, kValid, 0}; }
    // The seconds at the timescale, rounded to the nearest step.
    static MediaTime FromSeconds(double seconds, int32_t timescale);
    bool IsValid() const { return (flags & kValid) != 0; }
    double Seconds() const;
};

// -1, 0 or 1 as a is earlier than, equal to or later than b (invalid times compare as zero).
int Compare(const MediaTime& a, const MediaTime& b);
}
