#include "Platform/Corvane/System/Decimal.h"

#include "Platform/Corvane/Assembly.h"
#include "Platform/Corvane/Exceptions.h"
#include "Platform/Corvane/String.h"

#include <algorithm>
#include <cstdlib>

namespace System
{
namespace
{
using Wide = unsigned __int128;
constexpr Wide kMaxCoefficient = (static_cast<Wide>(1) << 96) - 1;

Decimal Make(Wide coefficient, int32_t scale, bool negative)
{
    Decimal made;
    made.lo = static_cast<uint64_t>(coefficient);
    made.hi = static_cast<uint32_t>(coefficient >> 64);
    made.flags = (static_cast<uint32_t>(scale) << 16) | (negative && coefficient != 0 ? 0x80000000u : 0u);
    return made;
}

enum class DecimalParseOutcome
{
    kParsed,
    kMalformed,
    kOverflow,
};

bool IsBlank(char16_t unit)
{
    return unit == u' ' || (unit >= u'\t' && unit <= u'\r');
}

DecimalParseOutcome ParseUnits(const char16_t* units, size_t count, Decimal& result)
{
    size_t at = 0;
    while (at < count && IsBlank(units[at]))
        ++at;
    while (count > at && IsBlank(units[count - 1]))
        --count;
    bool negative = false;
    if (at < count && (units[at] == u'-' || units[at] == u'+'))
        negative = units[at++] == u'-';
    Wide coefficient = 0;
    int32_t scale = 0;
    bool seenPoint = false;
    bool seenDigit = false;
    int firstDropped = -1;
    bool restDropped = false;
    for (; at < count; ++at)
    {
        const char16_t unit = units[at];
        if (unit == u'.' && !seenPoint)
        {
            seenPoint = true;
            continue;
        }
        if (unit < u'0' || unit > u'9')
            return DecimalParseOutcome::kMalformed;
        seenDigit = true;
        const int digit = unit - u'0';
        if (seenPoint && scale == Decimal::kMaxScale)
        {
            // Past the last place a decimal holds: kept for rounding half to even.
            if (firstDropped < 0)
                firstDropped = digit;
            else
                restDropped = restDropped || digit != 0;
            continue;
        }
        const Wide next = coefficient * 10 + static_cast<Wide>(digit);
        if (next > kMaxCoefficient)
            return DecimalParseOutcome::kOverflow;
        coefficient = next;
        if (seenPoint)
            ++scale;
    }
    if (!seenDigit)
        return DecimalParseOutcome::kMalformed;
    const bool roundUp = firstDropped > 5 || (firstDropped == 5 && (restDropped || (coefficient & 1) != 0));
    if (roundUp && ++coefficient > kMaxCoefficient)
        return DecimalParseOutcome::kOverflow;
    result = Make(coefficient, scale, negative);
    return DecimalParseOutcome::kParsed;
}
}

Decimal Decimal::FromInt64(int64_t value)
{
    const bool negative = value < 0;
    const Wide magnitude = negative ? static_cast<Wide>(-(value + 1)) + 1 : static_cast<Wide>(value);
    return Make(magnitude, 0, negative);
}

Decimal Decimal::Parse(corvane::String* text)
{
    if (text == nullptr)
        corvane::Raise(corvane::CreateArgumentNullException("s"));
    Decimal result;
    switch (ParseUnits(text->GetChars(), static_cast<size_t>(text->GetLength()), result))
    {
    case DecimalParseOutcome::kParsed: return result;
    case DecimalParseOutcome::kMalformed:
        corvane::RaiseException(corvane::CoreLibrary().GetImage(), "System", "FormatException",
                                "Input string was not in a correct format.");
    case DecimalParseOutcome::kOverflow: break;
    }
    corvane::RaiseException(corvane::CoreLibrary().GetImage(), "System", "OverflowException",
                            "Value was either too large or too small for a Decimal.");
}

bool Decimal::TryParse(corvane::String* text, Decimal& result)
{
    if (text == nullptr)
        return false;
    return ParseUnits(text->GetChars(), static_cast<size_t>(text->GetLength()), result) == DecimalParseOutcome::kParsed;
}

bool Decimal::operator==(const Decimal& other) const
{
    Wide mine = Coefficient();
    Wide theirs = other.Coefficient();
    if (mine == 0 && theirs == 0)
        return true;
    if (IsNegative() != other.IsNegative())
        return false;
    // Bring both to the larger scale; a coefficient that would pass 128 bits cannot be equal.
    int32_t myScale = get_Scale();
    int32_t theirScale = other.get_Scale();
    const Wide limit = ~static_cast<Wide>(0) / 10;
    for (; myScale < theirScale; ++myScale)
    {
        if (mine > limit)
            return false;
        mine *= 10;
    }
    for (; theirScale < myScale; ++theirScale)
    {
        if (theirs > limit)
            return false;
        theirs *= 10;
    }
    return mine == theirs;
}

double Decimal::ToDouble() const
{
    // The invariant text read back by the C library rounds correctly to the nearest double.
    return std::strtod(ToUtf8().c_str(), nullptr);
}

std::string Decimal::ToUtf8() const
{
    std::string digits;
    for (Wide rest = Coefficient(); rest != 0; rest /= 10)
        digits.push_back(static_cast<char>('0' + static_cast<int>(rest % 10)));
    const auto scale = static_cast<size_t>(get_Scale());
    while (digits.size() <= scale)
        digits.push_back('0');
    std::reverse(digits.begin(), digits.end());
    if (scale > 0)
        digits.insert(digits.size() - scale, 1, '.');
    if (IsNegative())
        digits.insert(digits.begin(), '-');
    return digits;
}

corvane::String* Decimal::ToString() const
{
    const std::string text = ToUtf8();
    return corvane::String::New(text.data(), text.size());
}
}

CORVANE_DEFINE_VALUE_TYPE(System::Decimal, 16, corvane::CoreLibrary, "System", "Decimal",
                          corvane::kClassPublic | corvane::kClassSerializable,
                          CORVANE_FIELD(flags, corvane::kFieldPrivate), CORVANE_FIELD(hi, corvane::kFieldPrivate),
                          CORVANE_FIELD(lo, corvane::kFieldPrivate))
