#pragma once

#include <cstdint>
#include <string_view>

// Number parsing under the invariant culture ('.' decimal point, ',' thousands, "NaN",
// "Infinity"). The whole text must be taken; the process locale is never consulted.

namespace corvane
{
class String;
}

namespace System::Globalization
{
enum NumberStyles : int32_t
{
    None = 0,
    AllowLeadingWhite = 1,
    AllowTrailingWhite = 2,
    AllowLeadingSign = 4,
    AllowTrailingSign = 8,
    AllowParentheses = 16,
    AllowDecimalPoint = 32,
    AllowThousands = 64,
    AllowExponent = 128,
    AllowCurrencySymbol = 256,
    AllowHexSpecifier = 512,
    Integer = 7,
    HexNumber = 515,
    Number = 111,
    Float = 167,
    Currency = 383,
    Any = 511,
};
}

namespace corvane
{
enum class NumberParseResult
{
    kParsed,
    kBadFormat,
    kOverflow,
};

// An integer of the given size and signedness. Fraction digits other than zeros are an overflow,
// as the class library reports them.
NumberParseResult ParseIntegerText(std::u16string_view text, System::Globalization::NumberStyles styles, int byteSize,
                                   bool isSigned, int64_t& result);
// A real; single precision rounds once, from the text. A value beyond the type's range overflows.
NumberParseResult ParseRealText(std::u16string_view text, System::Globalization::NumberStyles styles, bool single,
                                double& result);
}

namespace System
{
// The static members the numeric types share: Parse raises System.ArgumentNullException,
// System.FormatException or System.OverflowException; TryParse answers false instead.
template<class T>
struct NumberMembers
{
    static Globalization::NumberStyles DefaultStyles();
    static T Parse(corvane::String* text);
    static T Parse(corvane::String* text, Globalization::NumberStyles styles);
    static bool TryParse(corvane::String* text, T& result);
    static bool TryParse(corvane::String* text, Globalization::NumberStyles styles, T& result);
    // Text under the invariant culture (System/NumberFormatting.h); a null format is "G".
    static corvane::String* ToString(T value, corvane::String* format = nullptr);
};

using SByte = NumberMembers<int8_t>;
using Byte = NumberMembers<uint8_t>;
using Int16 = NumberMembers<int16_t>;
using UInt16 = NumberMembers<uint16_t>;
using Int32 = NumberMembers<int32_t>;
using UInt32 = NumberMembers<uint32_t>;
using Int64 = NumberMembers<int64_t>;
using UInt64 = NumberMembers<uint64_t>;
using Single = NumberMembers<float>;
using Double = NumberMembers<double>;
}
