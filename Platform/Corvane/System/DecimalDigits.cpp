#include "Platform/Corvane/System/DecimalDigits.h"

#include <charconv>
#include <cmath>

namespace corvane::detail
{
namespace
{
void TrimZeros(DecimalDigits& number)
{
    size_t end = number.digits.find_last_not_of('0');
    number.digits.resize(end == std::string::npos ? 0 : end + 1);
    size_t begin = number.digits.find_first_not_of('0');
    if (begin == std::string::npos)
    {
        // Zero has no digits and scale 0, whether it came from an integer or a real.
        number.digits.clear();
        number.scale = 0;
        return;
    }
    number.digits.erase(0, begin);
    number.scale -= static_cast<int>(begin);
}

DecimalDigits IntegerDigits(bool negative, uint64_t magnitude)
{
    DecimalDigits number;
    number.negative = negative;
    char buffer[24];
    const auto written = std::to_chars(buffer, buffer + sizeof(buffer), magnitude);
    number.digits.assign(buffer, written.ptr);
    number.scale = static_cast<int>(number.digits.size());
    TrimZeros(number);
    return number;
}

DecimalDigits RealDigits(double value, int significantDigits)
{
    DecimalDigits number;
    number.negative = std::signbit(value);
    if (value == 0.0)
        return number;
    // Scientific form "d.ddddde+xx" from the C++ library: exact, correctly rounded, no locale.
    char buffer[64];
    const auto written = std::to_chars(buffer, buffer + sizeof(buffer), std::fabs(value), std::chars_format::scientific,
                                       significantDigits - 1);
    const char* cursor = buffer;
    for (; cursor < written.ptr && *cursor != 'e'; ++cursor)
        if (*cursor != '.')
            number.digits.push_back(*cursor);
    int exponent = 0;
    if (cursor < written.ptr)
    {
        const char* digits = cursor + 1;
        if (*digits == '+')
            ++digits;
        std::from_chars(digits, written.ptr, exponent);
    }
    number.scale = exponent + 1;
    TrimZeros(number);
    return number;
}
}

int DefaultRealPrecision(const NumberValue& value)
{
    return value.kind == NumberValue::Kind::kSingle ? 7 : 15;
}

DecimalDigits ToDecimalDigits(const NumberValue& value, int significantDigits)
{
    switch (value.kind)
    {
    case NumberValue::Kind::kSigned:
        return IntegerDigits(value.signedValue < 0, value.signedValue < 0 ? 0 - static_cast<uint64_t>(value.signedValue)
                                                                          : static_cast<uint64_t>(value.signedValue));
    case NumberValue::Kind::kUnsigned: return IntegerDigits(false, value.unsignedValue);
    case NumberValue::Kind::kSingle:
    case NumberValue::Kind::kDouble: break;
    }
    DecimalDigits number = RealDigits(value.realValue, significantDigits);
    if (number.IsZero())
        number.negative = false; // negative zero prints as "0"
    return number;
}

void RoundDigits(DecimalDigits& number, int count)
{
    if (count < 0)
        count = 0;
    if (count >= static_cast<int>(number.digits.size()))
        return;
    const bool up = number.digits[count] >= '5';
    number.digits.resize(count);
    if (up)
    {
        int position = count - 1;
        while (position >= 0 && number.digits[position] == '9')
            number.digits[position--] = '0';
        if (position < 0)
        {
            number.digits.insert(number.digits.begin(), '1');
            ++number.scale;
        }
        else
            ++number.digits[position];
    }
    TrimZeros(number);
    if (number.IsZero())
    {
        number.negative = false;
        number.scale = 0;
    }
}

void AppendFixed(std::string& out, const DecimalDigits& number, int decimals, bool grouped)
{
    if (number.scale <= 0)
        out.push_back('0');
    for (int position = 0; position < number.scale; ++position)
    {
        out.push_back(number.DigitAt(position));
        const int left = number.scale - 1 - position;
        if (grouped && left > 0 && left % 3 == 0)
            out.push_back(',');
    }
    if (decimals <= 0)
        return;
    out.push_back('.');
    for (int place = 0; place < decimals; ++place)
        out.push_back(number.DigitAt(number.scale + place));
}

bool IsNaNOrInfinity(const NumberValue& value, std::string& text)
{
    if (value.kind != NumberValue::Kind::kSingle && value.kind != NumberValue::Kind::kDouble)
        return false;
    if (std::isnan(value.realValue))
        text = "NaN";
    else if (std::isinf(value.realValue))
        text = value.realValue < 0 ? "-Infinity" : "Infinity";
    else
        return false;
    return true;
}
}
