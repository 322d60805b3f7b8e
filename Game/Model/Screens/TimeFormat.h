#pragma once

#include "Platform/Corvane/DeclarationKit.h"
#include "Platform/Corvane/System/TimeSpan.h"

namespace System
{
class MulticastDelegate;
}

// The game's texts of time spans.
class TimeFormat : public corvane::Object
{
    CORVANE_CLASS(TimeFormat, corvane::Object)

    using Labels = corvane::Array<corvane::String*>;

    // The units that are not zero, from days down to the last unit (0 days, 1 hours, 2 minutes,
    // 3 seconds), at most maxParts of them ("1d 3m"); with none of them, zero of the last unit
    // ("0m"). Each number is followed by its unit's label in the selected language, the singular
    // label for 0 and 1, with a space between them when space is set: short labels ("1h 2m"),
    // medium ("1 hr 2 mins" with the space) and long ("1 hour 2 minutes").
    static corvane::String* FormatDuration(System::TimeSpan span, int32_t lastUnit, int32_t maxParts, bool space);
    static corvane::String* FormatDurationMedium(System::TimeSpan span, int32_t lastUnit, int32_t maxParts, bool space);
    static corvane::String* FormatDurationLong(System::TimeSpan span, int32_t lastUnit, int32_t maxParts, bool space);
    // The same with a table of eight labels: seconds, second, minutes, minute, hours, hour, days, day.
    static corvane::String* FormatUnits(System::TimeSpan span, Labels* labels, int32_t lastUnit, int32_t maxParts,
                                        bool space);
    // A countdown's clock, "m:ss" below an hour, "h:mm:ss" from one on and the days with their
    // short label before "hh:mm:ss" from a day on ("1d 02:00:00"), in whole seconds rounded up; a
    // negative span reads as "0:00".
    static corvane::String* FormatClock(System::TimeSpan span);
    // The span in whole units of its largest unit that is not zero, with that unit's suffix: "2d"
    // for 2 days 5 hours, "3h", "45m", else the whole seconds ("0s" for nothing at all).
    static corvane::String* FormatLargestUnit(System::TimeSpan span);
    // x as a percentage: from ten million percent the short number text, from 1 percent (either
    // sign) a whole number rounded half to even, below that with up to two decimals.
    static corvane::String* FormatPercent(float x);
    // The same without the whole-number step: up to one decimal below ten million percent.
    static corvane::String* FormatPercentPlain(float x);
    // The same two with the whole number grouped in thousands and one decimal below 1 percent, for
    // texts that show large bonuses.
    static corvane::String* FormatPercentAlt(float x);
    static corvane::String* FormatPercentPlainAlt(float x);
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

    // The text with a count before it ("(3) Quests"): unchanged for a count of 0 or less unless
    // force is set.
    static corvane::String* WithCount(corvane::String* text, int32_t count, bool force);
    // The localized text of every key; none for none.
    static Labels* LocalizeAll(Labels* keys);
    // Rebuilds the three label tables from their keys in the selected language.
    static void OnLanguageChanged();

    static constexpr int32_t kDaysUnit = 0;
    static constexpr int32_t kHoursUnit = 1;
    static constexpr int32_t kMinutesUnit = 2;
    static constexpr int32_t kSecondsUnit = 3;
    static constexpr int32_t kLabelCount = 8;
    static constexpr const char* kShortKeys[kLabelCount] = {
        "time.short.seconds", "time.short.second", "time.short.minutes", "time.short.minute",
        "time.short.hours",   "time.short.hour",   "time.short.days",    "time.short.day"};
    static constexpr const char* kMediumKeys[kLabelCount] = {
        "time.medium.seconds", "time.medium.second", "time.medium.minutes", "time.medium.minute",
        "time.medium.hours",   "time.medium.hour",   "time.medium.days",    "time.medium.day"};
    static constexpr const char* kLongKeys[kLabelCount] = {"time.long.seconds", "time.long.second", "time.long.minutes",
                                                           "time.long.minute",  "time.long.hours",  "time.long.hour",
                                                           "time.long.days",    "time.long.day"};
    static constexpr char kClockSeparator[] = ":";
    static constexpr char kDaysSeparator[] = " ";
    static constexpr char kCountBefore[] = "(";
    static constexpr char kCountAfter[] = ") ";
    static constexpr char kCountEnd[] = "";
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
    static constexpr char kWholeAltFormat[] = "#,##0";
    static constexpr char kFractionAltFormat[] = "0.#";
    static constexpr char kPlainAltFormat[] = "#,##0.#";
    static constexpr char kMultiplierFormat[] = "0.##";
    static constexpr double kShortPercentFrom = 10000000.0;
    static constexpr char kKindKey0[] = "kind.first";
    static constexpr char kKindKey1[] = "kind.second";
    static constexpr char kKindKey3[] = "kind.third";
    static constexpr char kKindKey4[] = "kind.fourth";
    static constexpr char kKindKeyOther[] = "kind.other";

    // The keys of the three label styles and their texts in the selected language, built on first
    // use and rebuilt on every change of language.
    static inline Labels* keyTable1 = nullptr;
    static inline Labels* keyTable2 = nullptr;
    static inline Labels* keyTable3 = nullptr;
    static inline Labels* labelTable1 = nullptr;
    static inline Labels* labelTable2 = nullptr;
    static inline Labels* labelTable3 = nullptr;
    static inline System::MulticastDelegate* languageHandler = nullptr;

private:
    // The tables, made and subscribed to language changes when first asked for.
    static void EnsureTables();
    static void LocalizeTables();
};
