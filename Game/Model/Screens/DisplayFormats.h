#pragma once

#include "Platform/Corvane/DeclarationKit.h"

namespace corvane
{
class String;
}

// The game's label texts of numbers: percentages of a fraction, in a rounded and a precise pair
// (plain and signed), counts and values.
class DisplayFormats : public corvane::Object
{
    CORVANE_CLASS(DisplayFormats, corvane::Object)

    // 0.125 reads "13%" and "+13%" rounded (halves to even), "12.5%" and "+12.5%" precise. From
    // kShortPercentFrom percent on, all four use the short number form ("12.5M%").
    static corvane::String* PercentRounded(float fraction);
    static corvane::String* PercentRoundedSigned(float fraction);
    static corvane::String* PercentPrecise(float fraction);
    static corvane::String* PercentPreciseSigned(float fraction);
    static corvane::String* Count(int32_t count);
    // A float with at most two decimals ("1.5", "2"); from kShortValueFrom on in the short number
    // form.
    static corvane::String* Value(float value);

    static constexpr char kRoundedPattern[] = "0";
    static constexpr char kPrecisePattern[] = "0.##";
    static constexpr double kShortPercentFrom = 10000000.0;
    static constexpr double kShortValueFrom = 10000000.0;
};
