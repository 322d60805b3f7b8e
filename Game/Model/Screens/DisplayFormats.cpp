#include "Game/Model/Screens/DisplayFormats.h"

#include "Game/Base/GameAssembly.h"
#include "Game/Model/TapLoop/NumberFormat.h"
#include "Platform/Corvane/String.h"
#include "Platform/Corvane/System/Math.h"
#include "Platform/Corvane/System/NumberFormatting.h"

#include <string>

namespace
{
corvane::String* Percent(float fraction, bool precise, bool signedText)
{
    double percent = static_cast<double>(fraction) * 100.0;
    if (!precise)
        percent = System::Math::Round(percent);
    std::string text =
        percent >= DisplayFormats::kShortPercentFrom
            ? NumberFormat::FormatShort(corvane::String::New(NumberFormat::kDecimalsFormat), percent)->ToUtf8()
            : corvane::FormatNumber(corvane::NumberValue::Of(percent),
                                    precise ? DisplayFormats::kPrecisePattern : DisplayFormats::kRoundedPattern);
    if (signedText && percent >= 0.0)
        text.insert(0, "+");
    return corvane::String::New((text + "%").c_str());
}
}

corvane::String* DisplayFormats::PercentRounded(float fraction)
{
    return Percent(fraction, false, false);
}

corvane::String* DisplayFormats::PercentRoundedSigned(float fraction)
{
    return Percent(fraction, false, true);
}

corvane::String* DisplayFormats::PercentPrecise(float fraction)
{
    return Percent(fraction, true, false);
}

corvane::String* DisplayFormats::PercentPreciseSigned(float fraction)
{
    return Percent(fraction, true, true);
}

corvane::String* DisplayFormats::Value(float value)
{
    const double number = static_cast<double>(value);
    if (number >= kShortValueFrom)
        return NumberFormat::FormatShort(corvane::String::New(NumberFormat::kDecimalsFormat), number);
    return corvane::String::New(corvane::FormatNumber(corvane::NumberValue::Of(number), kPrecisePattern).c_str());
}

corvane::String* DisplayFormats::Count(int32_t count)
{
    return corvane::String::New(std::to_string(count).c_str());
}

CORVANE_DEFINE_CLASS(DisplayFormats, GameAssembly, "", "DisplayFormats", corvane::kClassPublic,
                     CORVANE_METHOD(PercentRounded), CORVANE_METHOD(PercentRoundedSigned),
                     CORVANE_METHOD(PercentPrecise), CORVANE_METHOD(PercentPreciseSigned), CORVANE_METHOD(Count),
                     CORVANE_METHOD(Value))
