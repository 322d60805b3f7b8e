// The values of an effect row by level, and its enumeration names.

#include "Game/Model/Scenes/Progress/RowTable.h"
#include "Platform/Corvane/String.h"
#include "Platform/Corvane/System/EnumServices.h"
#include "Platform/Corvane/System/Math.h"
#include "ScriptAPI/Logging/Debug.h"

#include <cmath>

namespace
{
// One decimal, then three significant digits, both with halves away from zero.
float RoundGrown(float value)
{
    using System::MidpointRounding;
    // For example 1234.56 becomes 1234.6, then with a scale of 10000 it is rounded as 0.123 and
    // comes back as 1230.
    double v = System::Math::Round(static_cast<double>(value), 1, MidpointRounding::AwayFromZero);
    // Zero has no finite logarithm, so it has to leave before the scale is worked out.
    if (v == 0.0 || !std::isfinite(v))
        return static_cast<float>(v);
    // The power of ten just above the value, which brings it between 0.1 and 1, where three
    // decimals are its three leading digits.
    const double scale = std::pow(10.0, std::floor(std::log10(std::fabs(v))) + 1.0);
    v = scale * System::Math::Round(v / scale, 3, MidpointRounding::AwayFromZero);
    return static_cast<float>(v);
}

// On failure the caller's value is left untouched.
bool TryParseName(const corvane::Class& enumClass, corvane::String* text, int32_t& value)
{
    int64_t parsed = 0;
    if (text == nullptr || !System::EnumServices::TryParse(enumClass, text, false, parsed))
        return false;
    value = static_cast<int32_t>(parsed);
    return true;
}

// Bad text never stops the caller: it is logged, a null as empty text, and the fallback is used.
int32_t ParseOrWarn(const corvane::Class& enumClass, corvane::String* text, int32_t fallback)
{
    int32_t value = 0;
    if (TryParseName(enumClass, text, value))
        return value;
    KestrumEngine::Debug::LogWarning(corvane::String::Concat(corvane::String::New(StatBonusRow::kParseWarningBefore),
                                                             text != nullptr ? text : corvane::String::New(""),
                                                             corvane::String::New(StatBonusRow::kParseWarningAfter)));
    return fallback;
}
}

// Level 1 is the base value, and each further level adds the increment plus a share of the value
// so far. With base 10, increment 2 and growth 0.1, level 2 is 13 and level 3 is 16.3.
float StatBonusRow::CompoundValue(int32_t level)
{
    if (level == 0)
        return 0.0f;
    float value = baseValue;
    for (int32_t i = 1; i < level; ++i)
    {
        value = value + (increment + value * growth);
        // The rounded value feeds the next step, so a closed formula would give other results.
        // Without growth the sums stay unrounded.
        if (growth != 0.0f)
            value = RoundGrown(value);
    }
    return value;
}

// Scales by level only; the stat scaling that Describe applies is not included.
float StatBonusRow::DurationAt(int32_t level)
{
    return durationSeconds * (durationScalesWithLevel ? GetValueAt(level) : 1.0f);
}

// Unknown text becomes Tap with a warning; TryParseA reports the failure instead.
int32_t StatBonusRow::ParseA(corvane::String* text)
{
    return ParseOrWarn(corvane::ClassOf<EffectTarget>(), text, static_cast<int32_t>(EffectTarget::Tap));
}

bool StatBonusRow::TryParseA(corvane::String* text, int32_t& value)
{
    return TryParseName(corvane::ClassOf<EffectTarget>(), text, value);
}

int32_t StatBonusRow::ParseB(corvane::String* text)
{
    return ParseOrWarn(corvane::ClassOf<EffectScope>(), text, static_cast<int32_t>(EffectScope::AllHeroes));
}

bool StatBonusRow::TryParseB(corvane::String* text, int32_t& value)
{
    return TryParseName(corvane::ClassOf<EffectScope>(), text, value);
}

bool StatBonusRow::TryParseC(corvane::String* text, int32_t& value)
{
    return TryParseName(corvane::ClassOf<EffectTrigger>(), text, value);
}
