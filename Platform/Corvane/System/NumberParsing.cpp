/*
 * Converts script text into numbers for the Parse and TryParse members of the numeric types.
 * ParseAs picks the integer or real reader by type; both run Scan, which checks the text against
 * the allowed styles and reduces it to a sign, significant digits and a scale, while hexadecimal
 * integers have their own scanner. Readers report a result code and never raise, so Parse can turn
 * failures into exceptions and TryParse into false. Integers are built digit by digit with
 * overflow checks, and reals are rebuilt as plain text for from_chars. ToString goes the other way
 * through the number formatter.
 */
#include "Platform/Corvane/System/NumberParsing.h"

#include "Platform/Corvane/Exceptions.h"
#include "Platform/Corvane/String.h"
#include "Platform/Corvane/System/NumberFormatting.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>
#include <string>
#include <type_traits>

namespace corvane
{
using namespace System::Globalization;

namespace
{
// Significant digits kept for a real: enough to round any double correctly.
constexpr size_t kMaxKeptDigits = 800;
// Exponents beyond this are infinite or zero for every type; larger ones are clamped.
constexpr int64_t kExponentClamp = 100000;

// Space and the characters from tab to carriage return count; other Unicode spaces do not.
bool IsWhite(char16_t unit)
{
    return unit == u' ' || (unit >= 0x09 && unit <= 0x0D);
}

bool Has(NumberStyles styles, NumberStyles flag)
{
    return (styles & flag) != 0;
}

// The number the text spells, as significant digits and the position of the decimal point.
struct ScannedNumber
{
    bool negative = false;
    // Holds no leading zeros; the value is 0.digits times ten to the scale. "120.5" gives "1205"
    // with scale 3, and "0.05" gives "5" with scale -1.
    std::string digits;
    int64_t scale = 0;
    // Tells a text of zeros, which leaves digits empty, from a text with no digit at all.
    bool sawDigit = false;
};

// Reads the text with the styles; false when any of it does not belong.
bool Scan(std::u16string_view text, NumberStyles styles, ScannedNumber& number)
{
    // A single position moves forward through the optional parts in a fixed order, and each part
    // is consumed only if its style is set. On failure the number may be partly filled, so callers
    // must not use it.
    size_t at = 0;
    const size_t end = text.size();
    auto skipWhite = [&] {
        while (at < end && IsWhite(text[at]))
            ++at;
    };
    auto skipCurrency = [&] {
        if (Has(styles, AllowCurrencySymbol) && at < end && text[at] == u'\u00A4')
            ++at;
    };
    if (Has(styles, AllowLeadingWhite))
        skipWhite();
    // Set by a leading sign or an opening parenthesis, and later stops a trailing sign from being
    // read as well.
    bool signSeen = false;
    bool parenthesis = false;
    skipCurrency();
    if (at < end && Has(styles, AllowLeadingSign) && (text[at] == u'+' || text[at] == u'-'))
    {
        number.negative = text[at++] == u'-';
        signSeen = true;
    }
    else if (at < end && Has(styles, AllowParentheses) && text[at] == u'(')
    {
        ++at;
        parenthesis = true;
        number.negative = true;
        signSeen = true;
    }
    // The currency sign may stand on either side of the leading sign, so it is looked for again
    // here.
    skipCurrency();
    bool afterPoint = false;
    // A point is taken once. A comma is skipped once a digit has been seen and before the point,
    // without checking group sizes, so "1,2,3" reads as 123. The first other character ends the
    // loop and is left for the steps below.
    for (; at < end; ++at)
    {
        const char16_t unit = text[at];
        if (unit >= u'0' && unit <= u'9')
        {
            number.sawDigit = true;
            if (number.digits.empty() && unit == u'0')
            {
                // A zero right after the point shifts the first significant digit down by one
                // place; a leading zero before the point changes nothing.
                if (afterPoint)
                    --number.scale;
                continue;
            }
            // Digits past the limit are dropped, but a nonzero one turns a last kept 0 into 1, so
            // a value just above a rounding midpoint is not mistaken for the midpoint itself. The
            // scale below still counts dropped digits before the point.
            if (number.digits.size() < kMaxKeptDigits)
                number.digits.push_back(static_cast<char>(unit));
            else if (unit != u'0')
                number.digits.back() = number.digits.back() == '0' ? '1' : number.digits.back(); // sticky
            if (!afterPoint)
                ++number.scale;
        }
        else if (unit == u'.' && Has(styles, AllowDecimalPoint) && !afterPoint)
            afterPoint = true;
        else if (unit == u',' && Has(styles, AllowThousands) && number.sawDigit && !afterPoint)
            continue;
        else
            break;
    }
    if (!number.sawDigit)
        return false;
    if (at < end && Has(styles, AllowExponent) && (text[at] == u'e' || text[at] == u'E'))
    {
        // Looks ahead with a separate cursor, because the exponent is consumed only if a digit
        // follows. For "5e+" the position stays on the "e" and the final end check rejects the
        // text.
        size_t cursor = at + 1;
        bool negativeExponent = false;
        if (cursor < end && (text[cursor] == u'+' || text[cursor] == u'-'))
            negativeExponent = text[cursor++] == u'-';
        if (cursor < end && text[cursor] >= u'0' && text[cursor] <= u'9')
        {
            int64_t exponent = 0;
            // Clamping after every digit keeps the sum small however long the exponent is:
            // "1e999999" stops at 100000.
            for (; cursor < end && text[cursor] >= u'0' && text[cursor] <= u'9'; ++cursor)
                exponent = std::min(exponent * 10 + (text[cursor] - u'0'), kExponentClamp);
            number.scale += negativeExponent ? -exponent : exponent;
            at = cursor;
        }
    }
    skipCurrency();
    if (!signSeen && at < end && Has(styles, AllowTrailingSign) && (text[at] == u'+' || text[at] == u'-'))
        number.negative = text[at++] == u'-';
    if (parenthesis)
    {
        // An opened parenthesis must be closed, after any currency sign and before trailing white
        // space.
        if (at >= end || text[at] != u')')
            return false;
        ++at;
    }
    if (Has(styles, AllowTrailingWhite))
        skipWhite();
    // Whatever no step consumed makes the whole text invalid.
    return at == end;
}

// Takes digits only, so a "0x" prefix is a bad format, as is a text that is empty after trimming.
NumberParseResult ScanHexadecimal(std::u16string_view text, NumberStyles styles, int byteSize, uint64_t& bits)
{
    size_t begin = 0;
    size_t end = text.size();
    if (Has(styles, AllowLeadingWhite))
        while (begin < end && IsWhite(text[begin]))
            ++begin;
    if (Has(styles, AllowTrailingWhite))
        while (end > begin && IsWhite(text[end - 1]))
            --end;
    if (begin == end)
        return NumberParseResult::kBadFormat;
    bits = 0;
    bool overflow = false;
    for (size_t at = begin; at < end; ++at)
    {
        const char16_t unit = text[at];
        int digit;
        if (unit >= u'0' && unit <= u'9')
            digit = unit - u'0';
        else if (unit >= u'a' && unit <= u'f')
            digit = unit - u'a' + 10;
        else if (unit >= u'A' && unit <= u'F')
            digit = unit - u'A' + 10;
        else
            return NumberParseResult::kBadFormat;
        // A nonzero top digit would be pushed out of the type by the next shift. For four bytes
        // that happens at the ninth significant digit, while leading zeros cost nothing. Overflow
        // is only noted here, so a bad character further on still reports kBadFormat.
        if (bits >> (byteSize * 8 - 4) != 0)
            overflow = true;
        bits = (bits << 4) | static_cast<uint64_t>(digit);
    }
    if (byteSize < 8)
        overflow = overflow || (bits >> (byteSize * 8)) != 0;
    return overflow ? NumberParseResult::kOverflow : NumberParseResult::kParsed;
}
}

// Writes result only when it returns kParsed. An unsigned 64-bit value above the signed range is
// handed over as its bit pattern, which ParseAs casts back.
NumberParseResult ParseIntegerText(std::u16string_view text, NumberStyles styles, int byteSize, bool isSigned,
                                   int64_t& result)
{
    if (Has(styles, AllowHexSpecifier))
    {
        uint64_t bits = 0;
        const NumberParseResult scanned = ScanHexadecimal(text, styles, byteSize, bits);
        if (scanned != NumberParseResult::kParsed)
            return scanned;
        // Hexadecimal text gives the bits of the type: "FFFFFFFF" is -1 for a signed 32-bit type.
        if (isSigned && byteSize < 8 && (bits >> (byteSize * 8 - 1)) != 0)
            bits |= ~uint64_t{0} << (byteSize * 8);
        result = static_cast<int64_t>(bits);
        return NumberParseResult::kParsed;
    }
    // "12.0" scans to "120" with scale 2 and is accepted as 12, while "12.5" leaves a nonzero
    // digit past the scale and reports kOverflow.
    ScannedNumber number;
    if (!Scan(text, styles, number))
        return NumberParseResult::kBadFormat;
    // Digits past the decimal point must all be zero (they were trimmed only when leading).
    for (int64_t position = std::max<int64_t>(number.scale, 0); position < static_cast<int64_t>(number.digits.size());
         ++position)
        if (number.digits[position] != '0')
            return NumberParseResult::kOverflow;
    // The largest 64-bit value, 18446744073709551615, has twenty digits.
    if (number.scale > 20)
        return NumberParseResult::kOverflow;
    uint64_t magnitude = 0;
    for (int64_t position = 0; position < number.scale; ++position)
    {
        // Places past the stored digits are zeros supplied by an exponent: "12e3" has digits "12"
        // and scale 5, which makes 12000.
        const uint64_t digit = position < static_cast<int64_t>(number.digits.size())
                                   ? static_cast<uint64_t>(number.digits[position] - '0')
                                   : 0;
        // Tested before multiplying, since unsigned overflow would wrap silently. For digit 5 the
        // bound is 1844674407370955161, which leads exactly to the largest value.
        if (magnitude > (std::numeric_limits<uint64_t>::max() - digit) / 10)
            return NumberParseResult::kOverflow;
        magnitude = magnitude * 10 + digit;
    }
    const int bitCount = byteSize * 8;
    if (isSigned)
    {
        // The negative side reaches one further: for one byte the limit is 127, or 128 after a
        // minus sign.
        const uint64_t limit = (uint64_t{1} << (bitCount - 1)) - (number.negative ? 0 : 1);
        if (magnitude > limit)
            return NumberParseResult::kOverflow;
        // Negating as unsigned also covers the minimum value, whose magnitude does not fit in the
        // signed type.
        result = number.negative ? static_cast<int64_t>(0 - magnitude) : static_cast<int64_t>(magnitude);
        return NumberParseResult::kParsed;
    }
    // "-0" is accepted for an unsigned type; "-1" is an overflow.
    if (number.negative && magnitude != 0)
        return NumberParseResult::kOverflow;
    // Eight-byte types skip this because the loop above already kept the magnitude within 64 bits,
    // and a shift by 64 is undefined.
    if (bitCount < 64 && magnitude > (uint64_t{1} << bitCount) - 1)
        return NumberParseResult::kOverflow;
    result = static_cast<int64_t>(magnitude);
    return NumberParseResult::kParsed;
}

NumberParseResult ParseRealText(std::u16string_view text, NumberStyles styles, bool single, double& result)
{
    if (Has(styles, AllowHexSpecifier))
        return NumberParseResult::kBadFormat;
    ScannedNumber number;
    if (!Scan(text, styles, number))
    {
        // Scan knows only digits, so the special words are tried after it fails. White space
        // around them is trimmed whatever the styles say, and the match is case-sensitive.
        size_t begin = 0;
        size_t end = text.size();
        while (begin < end && IsWhite(text[begin]))
            ++begin;
        while (end > begin && IsWhite(text[end - 1]))
            --end;
        const std::u16string_view trimmed = text.substr(begin, end - begin);
        if (trimmed == u"NaN")
            result = std::numeric_limits<double>::quiet_NaN();
        else if (trimmed == u"Infinity")
            result = std::numeric_limits<double>::infinity();
        else if (trimmed == u"-Infinity")
            result = -std::numeric_limits<double>::infinity();
        else
            return NumberParseResult::kBadFormat;
        return NumberParseResult::kParsed;
    }
    if (number.digits.empty())
    {
        // Text made only of zeros keeps its sign, so "-0" gives negative zero.
        result = number.negative ? -0.0 : 0.0;
        return NumberParseResult::kParsed;
    }
    // "0.<digits>e<scale>": the C++ library rounds it correctly and never looks at the locale.
    const int64_t scale = std::clamp<int64_t>(number.scale, -kExponentClamp, kExponentClamp);
    // "123.45" becomes "0.12345e3". The sign is left out and applied to the result at the end.
    const std::string canonical = "0." + number.digits + "e" + std::to_string(scale);
    const char* first = canonical.data();
    const char* last = first + canonical.size();
    if (single)
    {
        // A single is read directly as float, since going through double would round twice.
        float value = 0;
        const auto parsed = std::from_chars(first, last, value);
        // from_chars leaves the value alone when out of range, so the sign of the scale decides:
        // "1e39" is too large and ends as kOverflow, while "1e-60" quietly becomes zero.
        if (parsed.ec == std::errc::result_out_of_range)
            value = scale > 0 ? std::numeric_limits<float>::infinity() : 0.0f;
        if (std::isinf(value))
            return NumberParseResult::kOverflow;
        result = number.negative ? -value : value;
        return NumberParseResult::kParsed;
    }
    double value = 0;
    const auto parsed = std::from_chars(first, last, value);
    // The same rule with the range of a double: "1e400" overflows and "1e-400" gives zero.
    if (parsed.ec == std::errc::result_out_of_range)
        value = scale > 0 ? std::numeric_limits<double>::infinity() : 0.0;
    if (std::isinf(value))
        return NumberParseResult::kOverflow;
    result = number.negative ? -value : value;
    return NumberParseResult::kParsed;
}
}

namespace System
{
namespace
{
// The text must not be null; both callers test that first. After a failure result holds zero, so
// only the returned code tells whether it means anything.
template<class T>
corvane::NumberParseResult ParseAs(corvane::String* text, Globalization::NumberStyles styles, T& result)
{
    const std::u16string_view units(text->GetChars(), static_cast<size_t>(text->GetLength()));
    if constexpr (std::is_floating_point_v<T>)
    {
        double value = 0;
        const corvane::NumberParseResult parsed =
            corvane::ParseRealText(units, styles, std::is_same_v<T, float>, value);
        result = static_cast<T>(value);
        return parsed;
    }
    else
    {
        int64_t value = 0;
        const corvane::NumberParseResult parsed =
            corvane::ParseIntegerText(units, styles, sizeof(T), std::is_signed_v<T>, value);
        // Narrowing loses nothing after a successful parse because the size and sign passed in
        // already limited the range, and for uint64_t the cast restores the upper half.
        result = static_cast<T>(value);
        return parsed;
    }
}

// Includes the article because Parse places it straight into its overflow message. The last branch
// takes every remaining type, so a new one needs its own branch above it.
template<class T>
const char* TypeName()
{
    if constexpr (std::is_same_v<T, float>)
        return "a Single";
    else if constexpr (std::is_same_v<T, double>)
        return "a Double";
    else if constexpr (std::is_same_v<T, int8_t>)
        return "a signed byte";
    else if constexpr (std::is_same_v<T, uint8_t>)
        return "an unsigned byte";
    else if constexpr (std::is_same_v<T, int16_t>)
        return "an Int16";
    else if constexpr (std::is_same_v<T, uint16_t>)
        return "a UInt16";
    else if constexpr (std::is_same_v<T, int32_t>)
        return "an Int32";
    else if constexpr (std::is_same_v<T, uint32_t>)
        return "a UInt32";
    else if constexpr (std::is_same_v<T, int64_t>)
        return "an Int64";
    else
        return "a UInt64";
}
}

template<class T>
Globalization::NumberStyles NumberMembers<T>::DefaultStyles()
{
    // Real types accept thousands separators by default, so "1,234.5" parses without explicit
    // styles.
    if constexpr (std::is_floating_point_v<T>)
        return static_cast<Globalization::NumberStyles>(Globalization::Float | Globalization::AllowThousands);
    else
        return Globalization::Integer;
}

template<class T>
T NumberMembers<T>::Parse(corvane::String* text)
{
    return Parse(text, DefaultStyles());
}

template<class T>
T NumberMembers<T>::Parse(corvane::String* text, Globalization::NumberStyles styles)
{
    if (text == nullptr)
        corvane::Raise(corvane::CreateArgumentNullException("s"));
    T result{};
    // The bad format case needs no break because RaiseException does not return. Overflow leaves
    // the switch so that its message can name the type.
    switch (ParseAs(text, styles, result))
    {
    case corvane::NumberParseResult::kParsed: return result;
    case corvane::NumberParseResult::kBadFormat:
        corvane::RaiseException(corvane::CoreLibrary().GetImage(), "System", "FormatException",
                                "Input string was not in a correct format.");
    case corvane::NumberParseResult::kOverflow: break;
    }
    const std::string message = std::string("Value was either too large or too small for ") + TypeName<T>() + ".";
    corvane::RaiseException(corvane::CoreLibrary().GetImage(), "System", "OverflowException", message.c_str());
}

template<class T>
bool NumberMembers<T>::TryParse(corvane::String* text, T& result)
{
    return TryParse(text, DefaultStyles(), result);
}

template<class T>
bool NumberMembers<T>::TryParse(corvane::String* text, Globalization::NumberStyles styles, T& result)
{
    // Cleared first, so every failing path, null included, leaves zero in the caller's variable.
    result = T{};
    if (text == nullptr)
        return false;
    T parsed{};
    if (ParseAs(text, styles, parsed) != corvane::NumberParseResult::kParsed)
        return false;
    result = parsed;
    return true;
}

template<class T>
corvane::String* NumberMembers<T>::ToString(T value, corvane::String* format)
{
    // The type of the value selects the Of overload, which records the size that "X" needs for
    // negative integers.
    return corvane::FormatNumberText(corvane::NumberValue::Of(value), format);
}

// The member templates are defined in this source file, so other source files can link only
// against the types instantiated here. Supporting another numeric type means adding a line to this
// list.
template struct NumberMembers<int8_t>;
template struct NumberMembers<uint8_t>;
template struct NumberMembers<int16_t>;
template struct NumberMembers<uint16_t>;
template struct NumberMembers<int32_t>;
template struct NumberMembers<uint32_t>;
template struct NumberMembers<int64_t>;
template struct NumberMembers<uint64_t>;
template struct NumberMembers<float>;
template struct NumberMembers<double>;
}
