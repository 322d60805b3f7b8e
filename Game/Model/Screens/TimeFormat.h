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
    // The units that are not zero down to the last unit (0 days, 1 hours, 2 minutes, 3 seconds),
    // at most maxUnits of them ("1d 3m"); with none of them, zero of the last unit ("0m").
    static corvane::String* FormatDurationTo(System::TimeSpan span, int32_t lastUnit, int32_t maxUnits);
    // A countdown's clock, "m:ss" below an hour and "h:mm:ss" from one on, in whole seconds rounded
    // up; a negative span reads as "0:00".
    static corvane::String* FormatClock(System::TimeSpan span);
    // The span in whole units of its largest unit that is not zero, with that unit's suffix: "2d"
    // for 2 days 5 hours, "3h", "45m", else the whole seconds ("0s" for nothing at all).
    static corvane::String* FormatLargestUnit(System::TimeSpan span);
    // x as a percentage: from ten million percent the short number text, from 1 percent (either
    // sign) a whole number rounded half to even, below that with up to two decimals.
    static corvane::String* FormatPercent(float x);
    // The same without the whole-number step: up to one decimal below ten million percent.
    static corvane::String* FormatPercentPlain(float x);
    // The bonus of a multiplier, (x - 1) as a percentage: whole numbers rounded half to even from 1
    // percent on, up to two decimals below.
    static corvane::String* FormatBonusPercent(float x);
    // The label key of a small kind (0, 1, 3, 4; 2 and every other value share one), and its text.
    static corvane::String* GetKindKey(int32_t kind);
    static corvane::String* GetKindLabel(int32_t kind);
    // A multiplier: the times sign and x with up to two decimals.
    static corvane::String* FormatMultiplier(float x);
    // The text as it is for a style of 0 or less without the flag, else in the labels' bold markup
    // (the one emphasis every label font draws).
    static corvane::String* Style(corvane::String* text, int32_t style, bool flag);

    static constexpr int32_t kMinutesUnit = 2;
    static constexpr char kDaysSuffix[] = "d";
    static constexpr char kHoursSuffix[] = "h";
    static constexpr char kMinutesSuffix[] = "m";
    static constexpr char kSecondsSuffix[] = "s";
    static constexpr char kPercentSuffix[] = "%";
    static constexpr char kMultiplierPrefix[] = "x";
    static constexpr char kStyleOn[] = "[b]";
    static constexpr char kStyleOff[] = "[/b]";
    static constexpr char kShortFormat[] = "0.##";
    static constexpr char kWholeFormat[] = "0";
    static constexpr char kFractionFormat[] = "0.##";
    static constexpr char kPlainFormat[] = "0.#";
    static constexpr char kMultiplierFormat[] = "0.##";
    static constexpr double kShortPercentFrom = 10000000.0;
    static constexpr char kKindKey0[] = "kind.first";
    static constexpr char kKindKey1[] = "kind.second";
    static constexpr char kKindKey3[] = "kind.third";
    static constexpr char kKindKey4[] = "kind.fourth";
    static constexpr char kKindKeyOther[] = "kind.other";
};
