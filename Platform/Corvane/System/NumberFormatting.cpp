/*
 * Turns a number of any script numeric type into text. The value travels as a NumberValue, built
 * by an Of overload or read from a boxed object, and FormatNumber sends it one of three ways: NaN
 * and infinities to fixed text, a standard format to FormatStandard, anything else to the custom
 * pattern code. The decimal formats first turn the value into DecimalDigits, then round those
 * digits, then write them, so rounding happens in decimal and must precede any use of the sign or
 * scale. Hexadecimal works on the raw bits instead.
 */
#include "Platform/Corvane/System/NumberFormatting.h"

#include "Platform/Corvane/Exceptions.h"
#include "Platform/Corvane/Object.h"
#include "Platform/Corvane/System/DecimalDigits.h"

#include <charconv>
#include <cstring>

namespace corvane
{
using detail::DecimalDigits;

namespace
{
// Tells a format without digits from one with an explicit zero: "F" means two decimals, "F0" means
// none.
constexpr int kNoPrecision = -1;

[[noreturn]] void RaiseBadFormat()
{
    RaiseException(CoreLibrary().GetImage(), "System", "FormatException", "Format specifier was invalid.");
}

// A standard format is one letter followed by at most two digits; anything else is a pattern.
bool ParseStandardFormat(std::string_view format, char& letter, int& precision)
{
    if (format.empty())
    {
        letter = 'G';
        precision = kNoPrecision;
        return true;
    }
    // Three characters is the longest standard format, so "D123" is treated as a pattern. An
    // unknown letter still passes here and is refused later by FormatStandard.
    const char first = format[0];
    if (!((first >= 'A' && first <= 'Z') || (first >= 'a' && first <= 'z')) || format.size() > 3)
        return false;
    precision = kNoPrecision;
    for (size_t index = 1; index < format.size(); ++index)
    {
        if (format[index] < '0' || format[index] > '9')
            return false;
        // "N12" goes from no precision to 1, then to 1 * 10 + 2 = 12.
        precision = (precision == kNoPrecision ? 0 : precision * 10) + (format[index] - '0');
    }
    letter = first;
    return true;
}

bool IsInteger(const NumberValue& value)
{
    return value.kind == NumberValue::Kind::kSigned || value.kind == NumberValue::Kind::kUnsigned;
}

void AppendExponent(std::string& out, int exponent, char letter, int minimumDigits)
{
    out.push_back(letter);
    out.push_back(exponent < 0 ? '-' : '+');
    const std::string digits = std::to_string(exponent < 0 ? -exponent : exponent);
    // Exponent 5 with three minimum digits gives "+005". The comparison comes first because the
    // subtraction is unsigned and would wrap for an exponent longer than the minimum.
    out.append(minimumDigits > static_cast<int>(digits.size()) ? minimumDigits - digits.size() : 0, '0');
    out += digits;
}

// The digits a format starts from: exact for integers, rounded to the real's working precision.
DecimalDigits StartingDigits(const NumberValue& value, int realPrecision)
{
    return detail::ToDecimalDigits(value, IsInteger(value) ? 0 : realPrecision);
}

void AppendScientific(std::string& out, DecimalDigits number, int decimals, char exponentLetter, int exponentDigits)
{
    // One digit stands before the point, hence the extra one. 12345 with two decimals keeps "123"
    // at scale 5 and prints as 1.23E+004. The number is a by-value copy, so the caller's digits
    // stay as they were.
    detail::RoundDigits(number, decimals + 1);
    if (number.negative)
        out.push_back('-');
    out.push_back(number.DigitAt(0));
    if (decimals > 0)
    {
        out.push_back('.');
        for (int place = 1; place <= decimals; ++place)
            out.push_back(number.DigitAt(place));
    }
    AppendExponent(out, number.IsZero() ? 0 : number.scale - 1, exponentLetter, exponentDigits);
}

// "G": fixed notation unless the exponent is at least the precision or below -5.
void AppendGeneral(std::string& out, DecimalDigits number, int precision, char exponentLetter)
{
    detail::RoundDigits(number, precision);
    if (number.negative)
        out.push_back('-');
    // The scale is the number of digits before the point, one more than the exponent. 0.0001 has
    // scale -3 and stays fixed; 0.00001 has scale -4 and prints as 1E-05.
    const bool scientific = number.scale > precision || number.scale < -3;
    const int pointAt = scientific ? 1 : number.scale;
    if (pointAt > 0)
        for (int position = 0; position < pointAt; ++position)
            out.push_back(number.DigitAt(position));
    else
        out.push_back('0');
    const int digitCount = static_cast<int>(number.digits.size());
    if (digitCount > pointAt || pointAt < 0)
    {
        out.push_back('.');
        // A negative scale counts the zeros between the point and the first digit: digits "12" at
        // scale -2 print as 0.0012.
        for (int place = pointAt; place < 0; ++place)
            out.push_back('0');
        for (int position = pointAt > 0 ? pointAt : 0; position < digitCount; ++position)
            out.push_back(number.digits[position]);
    }
    if (scientific)
        AppendExponent(out, number.scale - 1, exponentLetter, 2);
}

// Whether the real printed with this many significant digits reads back as the same value.
bool RoundTrips(const NumberValue& value, int significantDigits)
{
    // In scientific form to_chars counts only the digits after the point, hence significantDigits
    // - 1. 0.1 + 0.2 at 15 digits reads back as 0.3, a different double, so the caller goes on to
    // 17.
    char buffer[64];
    const auto written = std::to_chars(buffer, buffer + sizeof(buffer), value.realValue, std::chars_format::scientific,
                                       significantDigits - 1);
    if (value.kind == NumberValue::Kind::kSingle)
    {
        // Read back as a float, because the test is whether the single survives, not its widened
        // double.
        float back = 0;
        std::from_chars(buffer, written.ptr, back);
        return back == static_cast<float>(value.realValue);
    }
    double back = 0;
    std::from_chars(buffer, written.ptr, back);
    return back == value.realValue;
}

void AppendHexadecimal(std::string& out, const NumberValue& value, int precision, bool upper)
{
    uint64_t bits =
        value.kind == NumberValue::Kind::kSigned ? static_cast<uint64_t>(value.signedValue) : value.unsignedValue;
    // Drops the sign extension above the type's own size, so -1 in one byte prints as FF, not
    // sixteen digits. Eight bytes skip the mask because shifting a 64-bit value by 64 is
    // undefined.
    if (value.byteSize < 8)
        bits &= (uint64_t{1} << (value.byteSize * 8)) - 1;
    char buffer[20];
    const auto written = std::to_chars(buffer, buffer + sizeof(buffer), bits, 16);
    const size_t length = static_cast<size_t>(written.ptr - buffer);
    if (precision > static_cast<int>(length))
        out.append(precision - length, '0');
    // to_chars writes lower-case digits, so only "X" needs a conversion.
    for (const char* cursor = buffer; cursor < written.ptr; ++cursor)
        out.push_back(upper && *cursor >= 'a' ? static_cast<char>(*cursor - 'a' + 'A') : *cursor);
}

std::string FormatStandard(const NumberValue& value, char letter, int precision)
{
    const bool integer = IsInteger(value);
    const int realPrecision = detail::DefaultRealPrecision(value);
    std::string out;
    switch (letter)
    {
    case 'D':
    case 'd':
    {
        if (!integer)
            RaiseBadFormat();
        DecimalDigits number = StartingDigits(value, 0);
        if (number.negative)
            out.push_back('-');
        // Precision counts digits without the sign, so -42 with "D5" gives -00042. Zero counts as
        // one digit.
        const int length = number.IsZero() ? 1 : number.scale;
        out.append(precision > length ? precision - length : 0, '0');
        detail::AppendFixed(out, number, 0, false);
        return out;
    }
    case 'X':
    case 'x':
        if (!integer)
            RaiseBadFormat();
        AppendHexadecimal(out, value, precision, letter == 'X');
        return out;
    case 'E':
    case 'e':
        // Six decimals unless given, and at least three exponent digits where "G" writes at least
        // two.
        AppendScientific(out, StartingDigits(value, realPrecision), precision == kNoPrecision ? 6 : precision, letter,
                         3);
        return out;
    case 'G':
    case 'g':
    {
        if (integer)
        {
            DecimalDigits number = StartingDigits(value, 0);
            // Without a precision, or with 0, an integer gets as many digits as it has, so it
            // never turns scientific. An explicit one can force that: 1234 with "G2" gives
            // 1.2E+03.
            AppendGeneral(out, number, precision <= 0 ? std::max(number.scale, 1) : precision,
                          letter == 'G' ? 'E' : 'e');
            return out;
        }
        const int digits = precision <= 0 ? realPrecision : precision;
        // Asking for more than the default precision starts from two extra digits, so "G16" of a
        // double is rounded from 17 digits and "G15" from 15.
        AppendGeneral(out, StartingDigits(value, digits > realPrecision ? realPrecision + 2 : realPrecision), digits,
                      letter == 'G' ? 'E' : 'e');
        return out;
    }
    case 'R':
    case 'r':
    {
        // Older desktop behaviour: 15 (single: 7) digits when they read back exactly, else 17 (9).
        if (integer)
            RaiseBadFormat();
        const int digits = RoundTrips(value, realPrecision) ? realPrecision : realPrecision + 2;
        AppendGeneral(out, StartingDigits(value, digits), digits, letter == 'R' ? 'E' : 'e');
        return out;
    }
    case 'F':
    case 'f':
    case 'N':
    case 'n':
    case 'P':
    case 'p':
    case 'C':
    case 'c':
    {
        const int decimals = precision == kNoPrecision ? 2 : precision;
        DecimalDigits number = StartingDigits(value, realPrecision);
        const char upper = static_cast<char>(letter & ~0x20);
        // Moving the scale multiplies by 100 without floating-point error: 0.256 becomes 25.6 and
        // prints as "25.60 %". This must precede the rounding, which counts decimals of the
        // percentage.
        if (upper == 'P' && !number.IsZero())
            number.scale += 2;
        // Keeps the digits before the point plus the decimals: 1234.567 with two decimals has
        // scale 4 and keeps six digits, giving 1234.57.
        detail::RoundDigits(number, number.scale + decimals);
        const bool grouped = upper != 'F';
        // The escaped bytes are the UTF-8 form of U+00A4, the sign that number parsing accepts as
        // currency. A negative amount is put in parentheses instead of taking a minus.
        if (upper == 'C')
            out += number.negative ? "(\xC2\xA4" : "\xC2\xA4";
        else if (number.negative)
            out.push_back('-');
        detail::AppendFixed(out, number, decimals, grouped);
        if (upper == 'P')
            out += " %";
        if (upper == 'C' && number.negative)
            out.push_back(')');
        return out;
    }
    default: RaiseBadFormat();
    }
}
}

NumberValue NumberValue::Signed(int64_t value, uint8_t size)
{
    NumberValue made;
    made.kind = Kind::kSigned;
    made.byteSize = size;
    made.signedValue = value;
    return made;
}

NumberValue NumberValue::Unsigned(uint64_t value, uint8_t size)
{
    NumberValue made;
    made.kind = Kind::kUnsigned;
    made.byteSize = size;
    made.unsignedValue = value;
    return made;
}

// Widening to double is exact, so narrowing it again in RoundTrips restores the original single.
// The byte size keeps its default of 4.
NumberValue NumberValue::Of(float value)
{
    NumberValue made;
    made.kind = Kind::kSingle;
    made.realValue = value;
    return made;
}

NumberValue NumberValue::Of(double value)
{
    NumberValue made;
    made.kind = Kind::kDouble;
    made.byteSize = 8;
    made.realValue = value;
    return made;
}

std::string FormatNumber(const NumberValue& value, std::string_view format)
{
    std::string special;
    // Tested before the format is looked at, so a NaN with an invalid format letter returns its
    // text and does not raise.
    if (detail::IsNaNOrInfinity(value, special))
        return special;
    char letter = 'G';
    int precision = kNoPrecision;
    if (ParseStandardFormat(format, letter, precision))
        return FormatStandard(value, letter, precision);
    return detail::FormatCustom(value, format);
}

String* FormatNumberText(const NumberValue& value, String* format)
{
    // The temporary string lives until the end of this full expression, so the view FormatNumber
    // receives stays valid throughout the call.
    const std::string text = FormatNumber(value, format != nullptr ? format->ToUtf8() : std::string());
    return String::New(text.data(), text.size());
}

// Leaves value untouched when it returns false.
bool NumberValueFromBoxed(Object* boxed, NumberValue& value)
{
    if (boxed == nullptr || boxed->GetClass().IsEnum())
        return false;
    const void* data = Unbox(boxed);
    // The argument serves only as a type tag: its type sets how many bytes are copied and which Of
    // overload records the kind and size.
    auto read = [&](auto typed) {
        std::memcpy(&typed, data, sizeof(typed));
        value = NumberValue::Of(typed);
        return true;
    };
    switch (boxed->GetClass().GetKind())
    {
    case TypeKind::kI1: return read(int8_t{});
    case TypeKind::kU1: return read(uint8_t{});
    case TypeKind::kI2: return read(int16_t{});
    case TypeKind::kU2: return read(uint16_t{});
    case TypeKind::kI4: return read(int32_t{});
    case TypeKind::kU4: return read(uint32_t{});
    case TypeKind::kI8: return read(int64_t{});
    case TypeKind::kU8: return read(uint64_t{});
    case TypeKind::kR4: return read(float{});
    case TypeKind::kR8: return read(double{});
    default: return false;
    }
}
}
