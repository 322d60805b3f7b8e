#include "Game/Model/Screens/TimeFormat.h"

#include "Game/Model/Presentation/Localization.h"

#include "Game/Base/GameAssembly.h"
#include "Game/Model/TapLoop/NumberFormat.h"
#include "Platform/Corvane/String.h"
#include "Platform/Corvane/System/Math.h"
#include "Platform/Corvane/System/NumberFormatting.h"

#include <algorithm>
#include <cstdio>
#include <string>

namespace
{
const struct
{
    int64_t seconds;
    const char* suffix;
} kUnits[] = {{86400, "d"}, {3600, "h"}, {60, "m"}, {1, "s"}};
constexpr int32_t kLastUnit = 3;

int64_t WholeSeconds(System::TimeSpan span)
{
    return span.get_Ticks() > 0 ? span.get_Ticks() / System::TimeSpan::kTicksPerSecond : 0;
}
}

corvane::String* TimeFormat::FormatDuration(System::TimeSpan span, int32_t maxUnits)
{
    int64_t left = WholeSeconds(span);
    std::string text;
    int32_t shown = 0;
    for (const auto& unit : kUnits)
    {
        const int64_t count = left / unit.seconds;
        left %= unit.seconds;
        if ((count == 0 && shown == 0) || shown >= maxUnits)
            continue;
        // Once a larger unit is shown, the smaller ones count toward the limit even at zero.
        if (!text.empty())
            text += ' ';
        text += std::to_string(count) + unit.suffix;
        ++shown;
    }
    return corvane::String::New(text.empty() ? "0s" : text.c_str());
}

corvane::String* TimeFormat::FormatDurationTo(System::TimeSpan span, int32_t lastUnit, int32_t maxUnits)
{
    const int32_t last = std::clamp(lastUnit, 0, kLastUnit);
    const int32_t parts = std::max(1, maxUnits);
    int64_t left = WholeSeconds(span);
    std::string text;
    int32_t shown = 0;
    for (int32_t unit = 0; unit <= last; ++unit)
    {
        const int64_t count = left / kUnits[unit].seconds;
        left %= kUnits[unit].seconds;
        // Zero units are left out, but something is always shown.
        const bool written = (count >= 1 && shown < parts) || (unit == last && shown == 0);
        if (!written)
            continue;
        if (!text.empty())
            text += ' ';
        text += std::to_string(count) + kUnits[unit].suffix;
        ++shown;
    }
    return corvane::String::New(text.c_str());
}

namespace
{
std::string Formatted(double value, const char* format)
{
    return corvane::FormatNumber(corvane::NumberValue::Of(value), format);
}

corvane::String* PercentOf(double a, bool wholeStep, bool shortStep)
{
    std::string text;
    if (shortStep && a >= TimeFormat::kShortPercentFrom)
        text = NumberFormat::FormatShort(corvane::String::New(TimeFormat::kShortFormat), a)->ToUtf8();
    else if (wholeStep && System::Math::Abs(a) >= 1.0)
        text = Formatted(System::Math::Round(a), TimeFormat::kWholeFormat);
    else
        text = Formatted(a, wholeStep ? TimeFormat::kFractionFormat : TimeFormat::kPlainFormat);
    return corvane::String::New((text + TimeFormat::kPercentSuffix).c_str());
}

corvane::String* PercentText(float x, bool wholeStep)
{
    return PercentOf(static_cast<double>(x) * 100.0, wholeStep, true);
}
}

corvane::String* TimeFormat::FormatPercent(float x)
{
    return PercentText(x, true);
}

corvane::String* TimeFormat::FormatPercentPlain(float x)
{
    return PercentText(x, false);
}

corvane::String* TimeFormat::FormatBonusPercent(float x)
{
    return PercentOf((static_cast<double>(x) - 1.0) * 100.0, true, false);
}

corvane::String* TimeFormat::GetKindKey(int32_t kind)
{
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

corvane::String* TimeFormat::Style(corvane::String* text, int32_t style, bool flag)
{
    if (style <= 0 && !flag)
        return text;
    return corvane::String::Concat(corvane::String::Concat(corvane::String::New(kStyleOn), text),
                                   corvane::String::New(kStyleOff));
}

corvane::String* TimeFormat::FormatClock(System::TimeSpan span)
{
    const int64_t ticks = span.get_Ticks() > 0 ? span.get_Ticks() : 0;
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
    for (const auto& unit : units)
        if (const int64_t whole = ticks / unit.ticksPerUnit; whole != 0)
            return corvane::String::New((std::to_string(whole) + unit.suffix).c_str());
    return corvane::String::New((std::to_string(ticks / System::TimeSpan::kTicksPerSecond) + kSecondsSuffix).c_str());
}

CORVANE_DEFINE_CLASS(TimeFormat, GameAssembly, "", "TimeFormat", corvane::kClassPublic, CORVANE_METHOD(FormatDuration),
                     CORVANE_METHOD(FormatDurationTo), CORVANE_METHOD(FormatPercent),
                     CORVANE_METHOD(FormatPercentPlain), CORVANE_METHOD(FormatMultiplier), CORVANE_METHOD(FormatClock),
                     CORVANE_METHOD(FormatBonusPercent), CORVANE_METHOD(GetKindKey), CORVANE_METHOD(GetKindLabel),
                     CORVANE_METHOD(Style), CORVANE_METHOD(FormatLargestUnit))
