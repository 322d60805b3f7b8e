/*
 * Turns time spans, percentages, multipliers and counts into display text. Three static label
 * tables are filled on first use and refreshed when the language changes, so the duration formats
 * and the clock's day form call EnsureTables before reading them. The duration formats differ in
 * the table they pass to FormatUnits, the percent formats in the number formats they pass to
 * PercentOf.
 */
#include "Game/Model/Screens/TimeFormat.h"

#include "Game/Model/Presentation/Localization.h"

#include "Game/Base/GameAssembly.h"
#include "Game/Base/Services/EventSubscription.h"
#include "Game/Model/TapLoop/NumberFormat.h"
#include "Platform/Corvane/String.h"
#include "Platform/Corvane/System/Math.h"
#include "Platform/Corvane/System/NumberFormatting.h"

#include <algorithm>
#include <cstdio>
#include <string>

namespace
{
constexpr int64_t kUnitSeconds[] = {86400, 3600, 60, 1};
constexpr int32_t kLastUnit = 3;
// The even label of a unit is its plural, the odd one follows a count of 0 or 1.
constexpr int32_t kDaysLabel = 6;

int64_t WholeSeconds(System::TimeSpan span)
{
    return span.get_Ticks() > 0 ? span.get_Ticks() / System::TimeSpan::kTicksPerSecond : 0;
}

TimeFormat::Labels* KeysOf(const char* const (&keys)[TimeFormat::kLabelCount])
{
    auto* table = TimeFormat::Labels::New(TimeFormat::kLabelCount);
    for (int32_t i = 0; i < TimeFormat::kLabelCount; ++i)
        (*table)[i] = corvane::String::New(keys[i]);
    return table;
}

// A missing table, an index past the end or a null label gives empty text, so the number still
// appears alone. The lower end is not checked: callers pass 0 or more.
std::string LabelOf(TimeFormat::Labels* labels, int32_t index)
{
    corvane::String* label = labels != nullptr && index < labels->get_Length() ? (*labels)[index] : nullptr;
    return label != nullptr ? label->ToUtf8() : std::string();
}
}

void TimeFormat::EnsureTables()
{
    if (labelTable1 != nullptr)
        return;
    keyTable1 = KeysOf(kShortKeys);
    keyTable2 = KeysOf(kMediumKeys);
    keyTable3 = KeysOf(kLongKeys);
    LocalizeTables();
    // The handler is looked up by name and argument count, so OnLanguageChanged must keep both and
    // stay registered in the class definition below. It is static, hence the null target.
    languageHandler =
        System::MulticastDelegate::New(corvane::ClassOf<LocalizeNotification>(), nullptr,
                                       *corvane::ClassOf<TimeFormat>().FindMethod("OnLanguageChanged", 0));
    EventSubscription::Connect(Localization::LanguageChanged, languageHandler);
}

void TimeFormat::LocalizeTables()
{
    labelTable1 = LocalizeAll(keyTable1);
    labelTable2 = LocalizeAll(keyTable2);
    labelTable3 = LocalizeAll(keyTable3);
}

// The keys do not depend on the language, so just the texts are rebuilt. Before first use there
// are no keys yet, and building the tables localizes them too.
void TimeFormat::OnLanguageChanged()
{
    if (keyTable1 == nullptr)
        EnsureTables();
    else
        LocalizeTables();
}

TimeFormat::Labels* TimeFormat::LocalizeAll(Labels* keys)
{
    if (keys == nullptr)
        return nullptr;
    auto* texts = Labels::New(keys->get_Length());
    // A null key keeps its place as a null text, so the label positions still fit the index
    // arithmetic in FormatUnits.
    for (int32_t i = 0; i < keys->get_Length(); ++i)
        (*texts)[i] = (*keys)[i] != nullptr ? Localization::Get((*keys)[i]) : nullptr;
    return texts;
}

corvane::String* TimeFormat::FormatDuration(System::TimeSpan span, int32_t lastUnit, int32_t maxParts, bool space)
{
    EnsureTables();
    return FormatUnits(span, labelTable1, lastUnit, maxParts, space);
}

corvane::String* TimeFormat::FormatDurationMedium(System::TimeSpan span, int32_t lastUnit, int32_t maxParts, bool space)
{
    EnsureTables();
    return FormatUnits(span, labelTable2, lastUnit, maxParts, space);
}

corvane::String* TimeFormat::FormatDurationLong(System::TimeSpan span, int32_t lastUnit, int32_t maxParts, bool space)
{
    EnsureTables();
    return FormatUnits(span, labelTable3, lastUnit, maxParts, space);
}

// Walks from days to seconds, taking each unit's count and passing the remainder down. With short
// labels, 93780 seconds, last unit 2 and three parts give "1d 2h 3m"; with two parts the minutes
// are dropped, not rounded.
corvane::String* TimeFormat::FormatUnits(System::TimeSpan span, Labels* labels, int32_t lastUnit, int32_t maxParts,
                                         bool space)
{
    // Arguments out of range are pulled in: a last unit of 9 means seconds, and a limit of 0 parts
    // still allows one.
    const int32_t last = std::clamp(lastUnit, 0, kLastUnit);
    const int32_t parts = std::max(1, maxParts);
    int64_t left = WholeSeconds(span);
    std::string text;
    int32_t shown = 0;
    for (int32_t unit = 0; unit <= kLastUnit; ++unit)
    {
        const int64_t count = left / kUnitSeconds[unit];
        left %= kUnitSeconds[unit];
        // Zero units are left out, but something is always shown.
        const bool written = (count >= 1 && unit <= last && shown < parts) || (unit == last && shown == 0);
        // For 59 minutes with hours as the last unit, the count is 0 and nothing is shown yet, so
        // a zero of hours is written.
        if (!written)
            continue;
        if (!text.empty())
            text += ' ';
        text += std::to_string(count);
        if (space)
            text += ' ';
        // Days sit at 6 and each smaller unit two lower. Two hours use 6 - 2 = 4, and one minute
        // uses 6 - 4 + 1 = 3.
        text += LabelOf(labels, kDaysLabel - 2 * unit + (count < 2 ? 1 : 0));
        ++shown;
    }
    return corvane::String::New(text.c_str());
}

// Without a count the same string object comes back, null included. With one, a null text counts
// as empty.
corvane::String* TimeFormat::WithCount(corvane::String* text, int32_t count, bool force)
{
    if (count <= 0 && !force)
        return text;
    const std::string body = text != nullptr ? text->ToUtf8() : std::string();
    return corvane::String::New((kCountBefore + std::to_string(count) + kCountAfter + body + kCountEnd).c_str());
}

namespace
{
std::string Formatted(double value, const char* format)
{
    return corvane::FormatNumber(corvane::NumberValue::Of(value), format);
}

// The formats of one percent formatter: the whole-number step's (none: no such step) and the one
// below it.
struct PercentFormats
{
    const char* whole;
    const char* fraction;
};
constexpr PercentFormats kPercent{TimeFormat::kWholeFormat, TimeFormat::kFractionFormat};
constexpr PercentFormats kPercentAlt{TimeFormat::kWholeAltFormat, TimeFormat::kFractionAltFormat};
constexpr PercentFormats kPercentPlain{nullptr, TimeFormat::kPlainFormat};
constexpr PercentFormats kPercentPlainAlt{nullptr, TimeFormat::kPlainAltFormat};

// Expects a value already in percent. The short step compares the signed value, so a large
// negative one skips it, while the whole-number step goes by magnitude. A value of 12.5 gives
// "12%" with kPercent and "12.5%" with kPercentPlain.
corvane::String* PercentOf(double a, const PercentFormats& formats, bool shortStep)
{
    std::string text;
    if (shortStep && a >= TimeFormat::kShortPercentFrom)
        text = NumberFormat::FormatShort(corvane::String::New(TimeFormat::kShortFormat), a)->ToUtf8();
    else if (formats.whole != nullptr && System::Math::Abs(a) >= 1.0)
        text = Formatted(System::Math::Round(a), formats.whole);
    else
        text = Formatted(a, formats.fraction);
    return corvane::String::New((text + TimeFormat::kPercentSuffix).c_str());
}

corvane::String* PercentText(float x, const PercentFormats& formats)
{
    return PercentOf(static_cast<double>(x) * 100.0, formats, true);
}
}

corvane::String* TimeFormat::FormatPercent(float x)
{
    return PercentText(x, kPercent);
}

corvane::String* TimeFormat::FormatPercentAlt(float x)
{
    return PercentText(x, kPercentAlt);
}

corvane::String* TimeFormat::FormatPercentPlain(float x)
{
    return PercentText(x, kPercentPlain);
}

corvane::String* TimeFormat::FormatPercentPlainAlt(float x)
{
    return PercentText(x, kPercentPlainAlt);
}

// A multiplier of 1.25 gives "25%" and 0.5 gives "-50%". The short step is off, so large bonuses
// are written out as whole numbers.
corvane::String* TimeFormat::FormatBonusPercent(float x)
{
    return PercentOf((static_cast<double>(x) - 1.0) * 100.0, kPercent, false);
}

corvane::String* TimeFormat::GetKindKey(int32_t kind)
{
    // Slot 2 holds the shared key so that the array index stays equal to the kind.
    static constexpr const char* kKeys[] = {kKindKey0, kKindKey1, kKindKeyOther, kKindKey3, kKindKey4};
    return corvane::String::New(kind >= 0 && kind < 5 ? kKeys[kind] : kKindKeyOther);
}

corvane::String* TimeFormat::GetKindLabel(int32_t kind)
{
    return Localization::Get(GetKindKey(kind));
}

corvane::String* TimeFormat::FormatMultiplier(float x)
{
    return corvane::String::New((kMultiplierPrefix + Formatted(x, kMultiplierFormat)).c_str());
}

// A positive style or the flag alone is enough; how large the style is makes no difference.
corvane::String* TimeFormat::Style(corvane::String* text, int32_t style, bool flag)
{
    if (style <= 0 && !flag)
        return text;
    return corvane::String::Concat(corvane::String::Concat(corvane::String::New(kStyleOn), text),
                                   corvane::String::New(kStyleOff));
}

// Rounding comes before the split into units, so it carries over: 59.5 seconds become 60 and read
// "1:00".
corvane::String* TimeFormat::FormatClock(System::TimeSpan span)
{
    const int64_t ticks = span.get_Ticks() > 0 ? span.get_Ticks() : 0;
    // Partial seconds round up: 4.2 s left shows 5, exactly 4 s shows 4.
    const int64_t seconds = (ticks + System::TimeSpan::kTicksPerSecond - 1) / System::TimeSpan::kTicksPerSecond;
    char text[64];
    // Each smaller part is taken modulo its parent unit: 93784 seconds are 1 day, then 02:03:04.
    // Below a day the leading part needs no modulo and is not padded.
    if (const int64_t days = seconds / 86400; days > 0)
    {
        EnsureTables();
        std::snprintf(text, sizeof text, "%lld%s%s%02lld%s%02lld%s%02lld", static_cast<long long>(days),
                      LabelOf(labelTable1, kDaysLabel).c_str(), kDaysSeparator,
                      static_cast<long long>(seconds / 3600 % 24), kClockSeparator,
                      static_cast<long long>(seconds / 60 % 60), kClockSeparator, static_cast<long long>(seconds % 60));
    }
    else if (seconds >= 3600)
        std::snprintf(text, sizeof text, "%lld%s%02lld%s%02lld", static_cast<long long>(seconds / 3600),
                      kClockSeparator, static_cast<long long>(seconds / 60 % 60), kClockSeparator,
                      static_cast<long long>(seconds % 60));
    else
        std::snprintf(text, sizeof text, "%lld%s%02lld", static_cast<long long>(seconds / 60), kClockSeparator,
                      static_cast<long long>(seconds % 60));
    return corvane::String::New(text);
}

// Smaller units are dropped, so 23 hours 59 minutes read "23h". Unlike in the clock the sign is
// kept: 90 minutes below zero give "-1h".
corvane::String* TimeFormat::FormatLargestUnit(System::TimeSpan span)
{
    // Whole units truncate towards zero, as the span's totals converted to integers do.
    const int64_t ticks = span.get_Ticks();
    const struct
    {
        int64_t ticksPerUnit;
        const char* suffix;
    } units[] = {{System::TimeSpan::kTicksPerDay, kDaysSuffix},
                 {System::TimeSpan::kTicksPerHour, kHoursSuffix},
                 {System::TimeSpan::kTicksPerMinute, kMinutesSuffix}};
    // The first quotient that is not zero wins, so the table must list larger units first.
    for (const auto& unit : units)
        if (const int64_t whole = ticks / unit.ticksPerUnit; whole != 0)
            return corvane::String::New((std::to_string(whole) + unit.suffix).c_str());
    return corvane::String::New((std::to_string(ticks / System::TimeSpan::kTicksPerSecond) + kSecondsSuffix).c_str());
}

CORVANE_DEFINE_CLASS(TimeFormat, GameAssembly, "", "TimeFormat", corvane::kClassPublic, CORVANE_METHOD(FormatDuration),
                     CORVANE_METHOD(FormatDurationMedium), CORVANE_METHOD(FormatDurationLong),
                     CORVANE_METHOD(FormatUnits), CORVANE_METHOD(FormatPercentAlt),
                     CORVANE_METHOD(FormatPercentPlainAlt), CORVANE_METHOD(WithCount), CORVANE_METHOD(LocalizeAll),
                     CORVANE_METHOD(OnLanguageChanged), CORVANE_STATIC_FIELD(keyTable1, corvane::kFieldPrivate),
                     CORVANE_STATIC_FIELD(keyTable2, corvane::kFieldPrivate),
                     CORVANE_STATIC_FIELD(keyTable3, corvane::kFieldPrivate),
                     CORVANE_STATIC_FIELD(labelTable1, corvane::kFieldPrivate),
                     CORVANE_STATIC_FIELD(labelTable2, corvane::kFieldPrivate),
                     CORVANE_STATIC_FIELD(labelTable3, corvane::kFieldPrivate), CORVANE_METHOD(FormatPercent),
                     CORVANE_METHOD(FormatPercentPlain), CORVANE_METHOD(FormatMultiplier), CORVANE_METHOD(FormatClock),
                     CORVANE_METHOD(FormatBonusPercent), CORVANE_METHOD(GetKindKey), CORVANE_METHOD(GetKindLabel),
                     CORVANE_METHOD(Style), CORVANE_METHOD(FormatLargestUnit))
