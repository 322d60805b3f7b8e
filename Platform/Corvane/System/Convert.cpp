/*
 * Turns bytes into Base64 text and back. Encoding takes three bytes at a time into a 24-bit group
 * and writes it as four characters; decoding reverses this in two passes, the first checking and
 * counting, the second filling an array of the exact size.
 */
#include "Platform/Corvane/System/Convert.h"

#include "Platform/Corvane/Exceptions.h"

#include <limits>
#include <string>

namespace System
{
namespace
{
// The position of a character is its 6-bit value, so this order and the ranges in SextetOf must
// stay in step.
constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

// Gives the 6-bit value of a character, so 'a' is 26 and '0' is 52, or -1 outside the alphabet.
// The padding character also gives -1, so callers must deal with it first.
int SextetOf(char16_t unit)
{
    if (unit >= u'A' && unit <= u'Z')
        return unit - u'A';
    if (unit >= u'a' && unit <= u'z')
        return unit - u'a' + 26;
    if (unit >= u'0' && unit <= u'9')
        return unit - u'0' + 52;
    if (unit == u'+')
        return 62;
    if (unit == u'/')
        return 63;
    return -1;
}

bool IsBase64White(char16_t unit)
{
    return unit == u' ' || unit == u'\t' || unit == u'\r' || unit == u'\n';
}

[[noreturn]] void RaiseBadBase64()
{
    corvane::RaiseException(corvane::CoreLibrary().GetImage(), "System", "FormatException",
                            "The input is not a valid Base-64 string as it contains a non-base 64 character, more "
                            "than two padding characters, or an illegal character among the padding characters.");
}
}

corvane::String* Convert::ToBase64String(corvane::Array<uint8_t>* bytes)
{
    if (bytes == nullptr)
        corvane::Raise(corvane::CreateArgumentNullException("inArray"));
    return ToBase64String(bytes, 0, bytes->get_Length());
}

corvane::String* Convert::ToBase64String(corvane::Array<uint8_t>* bytes, int32_t offset, int32_t length)
{
    if (bytes == nullptr)
        corvane::Raise(corvane::CreateArgumentNullException("inArray"));
    // Subtracting avoids the overflow that offset + length could cause; it is reached only when
    // both are non-negative.
    if (offset < 0 || length < 0 || offset > bytes->get_Length() - length)
        corvane::RaiseException(corvane::CoreLibrary().GetImage(), "System", "ArgumentOutOfRangeException",
                                "Index was out of range. Must be non-negative and less than the size of the "
                                "collection.");
    // Rounds up to whole groups of four characters: 5 bytes give 7 / 3 = 2 groups, so 8
    // characters. The sum is done in 64 bits because the result can exceed the int32 range.
    const int64_t textLength = (static_cast<int64_t>(length) + 2) / 3 * 4;
    if (textLength > std::numeric_limits<int32_t>::max())
        corvane::Raise(corvane::GetOutOfMemoryException());
    std::u16string text;
    text.reserve(static_cast<size_t>(textLength));
    const uint8_t* data = bytes->Data() + offset;
    for (int32_t index = 0; index < length; index += 3)
    {
        const int32_t left = length - index;
        // Missing bytes count as zero. The two bytes 4D 61 give 4D6100, whose sextets 19, 22 and 4
        // become "TWE", and the absent third byte becomes "=".
        const uint32_t group =
            (data[index] << 16) | (left > 1 ? data[index + 1] << 8 : 0) | (left > 2 ? data[index + 2] : 0);
        text.push_back(kAlphabet[(group >> 18) & 63]);
        text.push_back(kAlphabet[(group >> 12) & 63]);
        text.push_back(left > 1 ? kAlphabet[(group >> 6) & 63] : '=');
        text.push_back(left > 2 ? kAlphabet[group & 63] : '=');
    }
    return corvane::String::NewUtf16(text.data(), text.size());
}

corvane::Array<uint8_t>* Convert::FromBase64String(corvane::String* text)
{
    if (text == nullptr)
        corvane::Raise(corvane::CreateArgumentNullException("s"));
    const char16_t* units = text->GetChars();
    const size_t count = static_cast<size_t>(text->GetLength());
    // First pass: check every character and count, so nothing is allocated for bad text.
    size_t significant = 0;
    size_t padding = 0;
    for (size_t index = 0; index < count; ++index)
    {
        const char16_t unit = units[index];
        if (IsBase64White(unit))
            continue;
        if (unit == u'=')
        {
            // Padding counts as significant, since it fills up the last group of four; any other
            // character after it is refused below.
            if (++padding > 2)
                RaiseBadBase64();
        }
        else if (SextetOf(unit) < 0 || padding > 0)
            RaiseBadBase64();
        ++significant;
    }
    if (significant % 4 != 0)
        RaiseBadBase64();
    // Each padding character stands for one byte less: "TWE=" gives 4 / 4 * 3 - 1 = 2 bytes. Empty
    // or all-white text gives an empty array.
    const size_t byteCount = significant / 4 * 3 - padding;
    auto* bytes = corvane::Array<uint8_t>::New(static_cast<int64_t>(byteCount));
    uint8_t* out = bytes->Data();
    uint32_t group = 0;
    int filled = 0;
    size_t written = 0;
    for (size_t index = 0; index < count; ++index)
    {
        const char16_t unit = units[index];
        if (IsBase64White(unit))
            continue;
        // The first pass has already refused bad characters, so SextetOf cannot return -1 here.
        group = (group << 6) | static_cast<uint32_t>(unit == u'=' ? 0 : SextetOf(unit));
        if (++filled < 4)
            continue;
        // Takes bytes from the top of the group down; the byteCount limit drops those that padding
        // stands for.
        for (int shift = 16; shift >= 0 && written < byteCount; shift -= 8)
            out[written++] = static_cast<uint8_t>(group >> shift);
        group = 0;
        filled = 0;
    }
    return bytes;
}
}
