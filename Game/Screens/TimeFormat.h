#pragma once

#include "Platform/Corvane/DeclarationKit.h"
#include "Platform/Corvane/System/TimeSpan.h"

// The game's texts of time spans.
class TimeFormat : public corvane::Object
{
    CORVANE_CLASS(TimeFormat, corvane::Object)

    // Days, hours, minutes and seconds ("1h 2m"), from the largest unit that is not zero, at most
    // maxUnits of them; whole seconds, a negative span as zero ("0s").
    static corvane::String* FormatDuration(System::TimeSpan span, int32_t maxUnits);
    // A countdown's clock, "m:ss" below an hour and "h:mm:ss" from one on, in whole seconds rounded
    // up; a negative span reads as "0:00".
    static corvane::String* FormatClock(System::TimeSpan span);
};
