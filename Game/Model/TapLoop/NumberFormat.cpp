/*
 * Turns big doubles into short texts with a unit suffix, and offers the clamping, interpolation,
 * rounding and comparison that go with them. Both formatters take off the sign, divide by 1000
 * until the value is small enough or the units run out, cut to two decimals and append the unit
 * that matches the number of divisions. The unit tables are shared static state filled by the
 * class initializer, which the formatters make sure has run before they read them. The arithmetic
 * helpers need no such setup.
 */
#include "Game/Model/TapLoop/NumberFormat.h"

#include "Game/Base/GameAssembly.h"
#include "Platform/Corvane/Array.h"
#include "Platform/Corvane/ClassInitialization.h"
#include "Platform/Corvane/ManagedConversions.h"
#include "Platform/Corvane/String.h"
#include "Platform/Corvane/System/Math.h"
#include "Platform/Corvane/System/NumberFormatting.h"

#include <cmath>
#include <limits>
#include <string>

using System::Math;

namespace
{

// Thousands, millions, billions and trillions, then two-letter units from "aa" on.
std::string UnitText(int32_t index)
{
    static const char* const kNamed[] = {"K", "M", "B", "T"};
    if (index < 4)
        return kNamed[index];
    // Index 4 gives "aa", 29 gives "az" and 30 gives "ba". The last of the 56 units has index 55,
    // so letters is 51 and the text is "bz".
    const int32_t letters = index - 4;
    return std::string{static_cast<char>('a' + letters / 26), static_cast<char>('a' + letters % 26)};
}

corvane::Array<corvane::String*>* NewUnitTable(int32_t count)
{
    auto* table = corvane::Array<corvane::String*>::New(static_cast<size_t>(count));
    for (int32_t i = 0; i < count; ++i)
        (*table)[static_cast<size_t>(i)] = corvane::String::New(UnitText(i).c_str());
    return table;
}

int32_t Length(corvane::Array<corvane::String*>* table)
{
    return table != nullptr ? table->get_Length() : 0;
}

// The prefix of a negative value; x becomes its magnitude.
const char* TakeSign(double& x)
{
    // Negative zero and NaN both fail this test and get no prefix.
    if (x < 0.0)
    {
        x = -x;
        return NumberFormat::kMinusPrefix;
    }
    return "";
}

// Divides by 1000 while the value is at least 1000 and fewer than `limit` divisions were made.
int32_t DivideByThousands(double& x, int32_t limit)
{
    // 1234567 becomes 1234.567 and then 1.234567, which makes two divisions. The limit also ends
    // the loop for infinity, and when it stops the loop x may still be 1000 or more.
    int32_t divisions = 0;
    while (x >= 1000.0 && divisions < limit)
    {
        x /= 1000.0;
        ++divisions;
    }
    return divisions;
}

// The integer part through the script language's conversion: NaN shows as 0.
std::string IntegerPart(double x)
{
    return std::to_string(corvane::ConvertToInt32(x));
}

double TruncateToHundredths(double x)
{
    // Truncating keeps a display from overstating an amount: 1.999 shows as 1.99, and 999.999
    // stays 999.99 instead of turning into 1000 of the same unit.
    return Math::Truncate(x * 100.0) / 100.0;
}

std::string Formatted(double x, const std::string& format)
{
    return corvane::FormatNumber(corvane::NumberValue::Of(x), format);
}

corvane::String* ScriptText(const std::string& text)
{
    return corvane::String::New(text.c_str());
}
}

void NumberFormat::InitializeClass()
{
    units = NewUnitTable(kUnitCount);
    shortUnits = NewUnitTable(kShortUnitCount);
}

corvane::String* NumberFormat::FormatShort(corvane::String* format, double x)
{
    // This must come before the tables are read, because Length counts a null table as empty and
    // the value would then be shown without a unit.
    corvane::EnsureClassInitialized(corvane::ClassOf<NumberFormat>());
    const std::string prefix = TakeSign(x);
    if (x >= 1000.0 && Length(units) > 0)
    {
        const int32_t divisions = DivideByThousands(x, Length(units));
        const std::string pattern = format != nullptr ? format->ToUtf8() : std::string();
        // The outer test guarantees at least one division, so the index cannot be negative. One
        // division picks "K" at index 0, and 1234567 with the format "0.##" gives "1.23M".
        const std::string unit = (*units)[static_cast<size_t>(divisions - 1)]->ToUtf8();
        return ScriptText(prefix + Formatted(TruncateToHundredths(x), pattern) + unit);
    }
    return ScriptText(prefix + IntegerPart(x));
}

corvane::String* NumberFormat::FormatCompact(bool formatSmall, bool capAtLastUnit, double x)
{
    corvane::EnsureClassInitialized(corvane::ClassOf<NumberFormat>());
    const std::string prefix = TakeSign(x);
    const int32_t count = Length(shortUnits);
    const int32_t divisions = count > 0 ? DivideByThousands(x, count) : 0;
    if (divisions == 0 && !formatSmall)
        return ScriptText(prefix + IntegerPart(x));
    // After all four divisions x is still 1000 or more only from 1e15 up, which shows as ">999T".
    // Without the cap the same value shows as "1000T".
    if (divisions == count && capAtLastUnit && x >= 1000.0)
        return ScriptText(prefix + kOverflowMark + (*shortUnits)[static_cast<size_t>(count - 1)]->ToUtf8());
    const std::string unit = divisions > 0 ? (*shortUnits)[static_cast<size_t>(divisions - 1)]->ToUtf8() : "";
    return ScriptText(prefix + Formatted(TruncateToHundredths(x), kDecimalsFormat) + unit);
}

double NumberFormat::Lerp01(double a, double b, double t)
{
    return a + (b - a) * Clamp01(t);
}

double NumberFormat::Clamp01(double x)
{
    // The negated comparison also sends NaN to 0, so Lerp01 returns a for a NaN t, given finite
    // ends.
    if (!(x > 0.0))
        return 0.0;
    return x < 1.0 ? x : 1.0;
}

double NumberFormat::LerpUnclamped(double a, double b, double t)
{
    // A t outside 0..1 extrapolates: from 10 to 20 with t 1.5 gives 25.
    return a + (b - a) * t;
}

double NumberFormat::Clamp(double value, double min, double max)
{
    // NaN fails this comparison and comes back as min.
    if (value > min)
        return value < max ? value : max;
    return min;
}

corvane::String* NumberFormat::ToInvariantText(double x)
{
    return ScriptText(Formatted(x, kInvariantTextFormat));
}

double NumberFormat::TruncateToDisplayPrecision(double x)
{
    // Negative values of any size end here too, and Floor takes them away from zero: -1500.5 gives
    // -1501.
    if (x < 1000.0)
        return Math::Floor(x);
    // An infinite value would divide forever; it has no finite display to truncate to.
    if (x > std::numeric_limits<double>::max())
        return x;
    double y = x;
    int32_t divisions = 0;
    do
    {
        y /= 1000.0;
        ++divisions;
    } while (y >= 1000.0);
    // For 1234567, y is 1.234567 after two divisions; the inner Floor gives 123, and 1.23 times
    // 1000 squared gives 1230000. The outer Floor drops any fraction the multiplication leaves.
    return Math::Floor(Math::Floor(y * 100.0) * 0.01 * Math::Pow(1000.0, divisions));
}

double NumberFormat::RoundToSignificant(int32_t digits, double x)
{
    if (x == 0.0)
        return 0.0;
    // The scale is the power of ten just above the magnitude, so the decimals of x / scale are the
    // significant digits. For 1234 and two digits it is 10000: 0.1234 rounds to 0.12 and gives
    // 1200. Zero has no logarithm and is answered earlier.
    const double scale = Math::Pow(10.0, Math::Floor(Math::Log10(Math::Abs(x))) + 1.0);
    return scale * Math::Round(x / scale, digits, System::MidpointRounding::AwayFromZero);
}

bool NumberFormat::ApproximatelyEqual(double a, double b)
{
    if ((a > 0.0 && b < 0.0) || (a < 0.0 && b > 0.0))
        return false;
    const double magnitudeA = Math::Abs(a);
    const double magnitudeB = Math::Abs(b);
    // A NaN on either side is carried into the quotient, whose comparison then fails, so NaN
    // equals nothing, itself included.
    const double larger = std::isnan(a) || std::isnan(b) ? NAN : (magnitudeA > magnitudeB ? magnitudeA : magnitudeB);
    // Both values are zero here, and dividing would give NaN and answer false.
    if (larger == 0.0)
        return true;
    return Math::Abs(a - b) / larger <= 1e-7;
}

CORVANE_DEFINE_CLASS(NumberFormat, GameAssembly, "", "NumberFormat", corvane::kClassPublic | corvane::kClassSealed,
                     corvane::WithInitializer(&NumberFormat::InitializeClass), CORVANE_METHOD(FormatShort),
                     CORVANE_METHOD(FormatCompact))
