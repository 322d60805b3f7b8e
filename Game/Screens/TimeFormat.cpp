/*
 * Turns time spans into two kinds of text: a duration in units, cut down to whole seconds, and a
 * countdown clock, rounded up to them. Both treat a negative span as zero.
 */
#include "Game/Screens/TimeFormat.h"

#include "Game/GameAssembly.h"
#include "Platform/Corvane/String.h"

#include <cstdio>
#include <string>

corvane::String* TimeFormat::FormatDuration(System::TimeSpan span, int32_t maxUnits)
{
    int64_t left = span.get_Ticks() > 0 ? span.get_Ticks() / System::TimeSpan::kTicksPerSecond : 0;
    const struct
    {
        int64_t seconds;
        const char* suffix;
    } units[] = {{86400, "d"}, {3600, "h"}, {60, "m"}, {1, "s"}};
    std::string text;
    int32_t shown = 0;
    for (const auto& unit : units)
    {
        const int64_t count = left / unit.seconds;
        // The remainder goes on to the next smaller unit, so the table must stay ordered from
        // largest to smallest.
        left %= unit.seconds;
        if ((count == 0 && shown == 0) || shown >= maxUnits)
            continue;
        // Once a larger unit is shown, the smaller ones count toward the limit even at zero.
        if (!text.empty())
            text += ' ';
        // With two units, 3725 seconds become "1h 2m" and 3600 seconds "1h 0m"; the seconds are
        // cut off, not rounded.
        text += std::to_string(count) + unit.suffix;
        ++shown;
    }
    return corvane::String::New(text.empty() ? "0s" : text.c_str());
}

corvane::String* TimeFormat::FormatClock(System::TimeSpan span)
{
    const int64_t ticks = span.get_Ticks() > 0 ? span.get_Ticks() : 0;
    // Adding one tick less than a second before dividing rounds up: 59.2 seconds read as "1:00",
    // and "0:00" appears only when nothing is left.
    const int64_t seconds = (ticks + System::TimeSpan::kTicksPerSecond - 1) / System::TimeSpan::kTicksPerSecond;
    char text[32];
    if (seconds >= 3600)
        std::snprintf(text, sizeof text, "%lld:%02lld:%02lld", static_cast<long long>(seconds / 3600),
                      static_cast<long long>(seconds / 60 % 60), static_cast<long long>(seconds % 60));
    else
        std::snprintf(text, sizeof text, "%lld:%02lld", static_cast<long long>(seconds / 60),
                      static_cast<long long>(seconds % 60));
    return corvane::String::New(text);
}

CORVANE_DEFINE_CLASS(TimeFormat, GameAssembly, "", "TimeFormat", corvane::kClassPublic, CORVANE_METHOD(FormatDuration),
                     CORVANE_METHOD(FormatClock))
