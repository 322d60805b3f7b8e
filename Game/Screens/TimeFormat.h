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
};
