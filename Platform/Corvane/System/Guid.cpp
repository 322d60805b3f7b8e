/*
 * Creates, parses and formats 128-bit identifiers. Parsing, formatting and generation go through a
 * 16-byte buffer in text order, and two helpers convert between that buffer and the struct's
 * integer fields. ToByteArray bypasses the buffer because it stores the first three fields low
 * byte first. Both parsing entry points share ParseText and differ in how they report failure. The
 * end of the file registers the value type's fields with the runtime.
 */
#include "Platform/Corvane/System/Guid.h"

#include "Platform/Corvane/Exceptions.h"
#include "Platform/Corvane/System/Cryptography/RandomNumberGenerator.h"

#include <cstring>

namespace System
{
namespace
{
// The 16 bytes in text order (most significant first for the first three fields).
void TextOrderBytes(const Guid& guid, uint8_t bytes[16])
{
    const uint32_t a = static_cast<uint32_t>(guid._a);
    const uint16_t b = static_cast<uint16_t>(guid._b);
    const uint16_t c = static_cast<uint16_t>(guid._c);
    const uint8_t head[8] = {static_cast<uint8_t>(a >> 24), static_cast<uint8_t>(a >> 16), static_cast<uint8_t>(a >> 8),
                             static_cast<uint8_t>(a),       static_cast<uint8_t>(b >> 8),  static_cast<uint8_t>(b),
                             static_cast<uint8_t>(c >> 8),  static_cast<uint8_t>(c)};
    // An _a of 0x01020304 becomes the bytes 01 02 03 04, whatever the byte order of the host.
    std::memcpy(bytes, head, 8);
    // Copies _d to _k in one go, which relies on these eight byte fields lying next to each other
    // in declaration order.
    std::memcpy(bytes + 8, &guid._d, 8);
}

// The inverse of TextOrderBytes; the two must change together, or a parsed value would no longer
// format back to the same digits.
Guid FromTextOrder(const uint8_t bytes[16])
{
    Guid guid{};
    // The first byte is widened to unsigned before the shift, so a value of 0x80 or more does not
    // land in the sign bit of an int.
    guid._a =
        static_cast<int32_t>((static_cast<uint32_t>(bytes[0]) << 24) | (bytes[1] << 16) | (bytes[2] << 8) | bytes[3]);
    guid._b = static_cast<int16_t>((bytes[4] << 8) | bytes[5]);
    guid._c = static_cast<int16_t>((bytes[6] << 8) | bytes[7]);
    std::memcpy(&guid._d, bytes + 8, 8);
    return guid;
}

int HexValue(char16_t unit)
{
    if (unit >= u'0' && unit <= u'9')
        return unit - u'0';
    if (unit >= u'a' && unit <= u'f')
        return unit - u'a' + 10;
    if (unit >= u'A' && unit <= u'F')
        return unit - u'A' + 10;
    // A negative result marks a non-digit, since 0 is itself a valid digit value.
    return -1;
}

// Reads the 32 digits, with hyphens after digit 8, 12, 16 and 20 when `hyphens` is set.
bool ReadDigits(std::u16string_view text, bool hyphens, uint8_t bytes[16])
{
    // at counts characters and digit counts hexadecimal digits; they drift apart by one at each
    // hyphen.
    size_t at = 0;
    for (int digit = 0; digit < 32; ++digit)
    {
        if (hyphens && (digit == 8 || digit == 12 || digit == 16 || digit == 20))
        {
            if (at >= text.size() || text[at] != u'-')
                return false;
            ++at;
        }
        // Text that ends early is treated like a bad digit, so the index stays within the view.
        const int value = at < text.size() ? HexValue(text[at]) : -1;
        if (value < 0)
            return false;
        ++at;
        // The even digit sets the high half and overwrites the byte, so the buffer needs no
        // clearing; the odd one is merged in. For "a7" the byte is first 0xA0, then 0xA7.
        bytes[digit / 2] = static_cast<uint8_t>(digit % 2 == 0 ? value << 4 : bytes[digit / 2] | value);
    }
    return at == text.size();
}

// Trims spaces and tabs, then lets the remaining length pick the layout: 32 is bare digits, 36 has
// hyphens, 38 has hyphens inside a matching pair of braces or parentheses. On failure result is
// left unchanged.
bool ParseText(std::u16string_view text, Guid& result)
{
    while (!text.empty() && (text.front() == u' ' || text.front() == u'\t'))
        text.remove_prefix(1);
    while (!text.empty() && (text.back() == u' ' || text.back() == u'\t'))
        text.remove_suffix(1);
    uint8_t bytes[16];
    bool read = false;
    if (text.size() == 32)
        read = ReadDigits(text, false, bytes);
    else if (text.size() == 36)
        read = ReadDigits(text, true, bytes);
    else if (text.size() == 38 &&
             ((text.front() == u'{' && text.back() == u'}') || (text.front() == u'(' && text.back() == u')')))
        read = ReadDigits(text.substr(1, 36), true, bytes);
    if (read)
        result = FromTextOrder(bytes);
    return read;
}
}

Guid Guid::NewGuid()
{
    uint8_t bytes[16];
    Security::Cryptography::RandomNumberGenerator::Fill(bytes, sizeof(bytes));
    // The buffer is in text order, so byte 6 opens the third group: 0xB7 becomes 0x47 and that
    // group starts with 4.
    bytes[6] = static_cast<uint8_t>((bytes[6] & 0x0F) | 0x40); // version 4
    // Keeps the low six bits, so 0xC5 becomes 0x85 and the fourth group starts with 8, 9, a or b.
    bytes[8] = static_cast<uint8_t>((bytes[8] & 0x3F) | 0x80); // the standard variant
    return FromTextOrder(bytes);
}

Guid Guid::Parse(corvane::String* text)
{
    if (text == nullptr)
        corvane::Raise(corvane::CreateArgumentNullException("input"));
    Guid result{};
    if (!ParseText(std::u16string_view(text->GetChars(), static_cast<size_t>(text->GetLength())), result))
        corvane::RaiseException(corvane::CoreLibrary().GetImage(), "System", "FormatException",
                                "Guid should contain 32 digits with 4 dashes (xxxxxxxx-xxxx-xxxx-xxxx-xxxxxxxxxxxx).");
    return result;
}

bool Guid::TryParse(corvane::String* text, Guid& result)
{
    // Clearing first means that null or malformed text leaves the all-zero value in result.
    result = Guid{};
    return text != nullptr &&
           ParseText(std::u16string_view(text->GetChars(), static_cast<size_t>(text->GetLength())), result);
}

std::string Guid::Format(std::string_view format) const
{
    const char letter = format.empty() ? 'D' : format[0];
    // A longer format raises even when its first letter is a valid one.
    if (format.size() > 1 || std::strchr("DdNnBbPp", letter) == nullptr)
        corvane::RaiseException(corvane::CoreLibrary().GetImage(), "System", "FormatException",
                                "Format String can be only \"D\", \"d\", \"N\", \"n\", \"P\", \"p\", \"B\" or \"b\".");
    uint8_t bytes[16];
    TextOrderBytes(*this, bytes);
    static const char digits[] = "0123456789abcdef";
    const bool hyphens = letter != 'N' && letter != 'n';
    std::string out;
    if (letter == 'B' || letter == 'b')
        out.push_back('{');
    if (letter == 'P' || letter == 'p')
        out.push_back('(');
    for (int index = 0; index < 16; ++index)
    {
        // The index counts bytes, so 4, 6, 8 and 10 are the places after digits 8, 12, 16 and 20,
        // the same ones ReadDigits expects.
        if (hyphens && (index == 4 || index == 6 || index == 8 || index == 10))
            out.push_back('-');
        out.push_back(digits[bytes[index] >> 4]);
        out.push_back(digits[bytes[index] & 15]);
    }
    if (letter == 'B' || letter == 'b')
        out.push_back('}');
    if (letter == 'P' || letter == 'p')
        out.push_back(')');
    return out;
}

corvane::String* Guid::ToString(corvane::String* format) const
{
    // A null format is passed on as an empty one, which Format treats as "D".
    const std::string text = Format(format != nullptr ? format->ToUtf8() : std::string());
    return corvane::String::New(text.data(), text.size());
}

corvane::Array<uint8_t>* Guid::ToByteArray() const
{
    auto* bytes = corvane::Array<uint8_t>::New(16);
    uint8_t* out = bytes->Data();
    const uint32_t a = static_cast<uint32_t>(_a);
    const uint16_t b = static_cast<uint16_t>(_b);
    const uint16_t c = static_cast<uint16_t>(_c);
    // Low byte first, unlike TextOrderBytes: an _a of 0x01020304 gives 04 03 02 01. The last eight
    // bytes are the same in both orders.
    const uint8_t head[8] = {static_cast<uint8_t>(a),       static_cast<uint8_t>(a >> 8), static_cast<uint8_t>(a >> 16),
                             static_cast<uint8_t>(a >> 24), static_cast<uint8_t>(b),      static_cast<uint8_t>(b >> 8),
                             static_cast<uint8_t>(c),       static_cast<uint8_t>(c >> 8)};
    std::memcpy(out, head, 8);
    std::memcpy(out + 8, &_d, 8);
    return bytes;
}
}

// Each of the eight trailing bytes is registered as a field of its own, although the code above
// copies them as one block.
CORVANE_DEFINE_VALUE_TYPE(System::Guid, 16, corvane::CoreLibrary, "System", "Guid",
                          corvane::kClassPublic | corvane::kClassSerializable,
                          CORVANE_FIELD(_a, corvane::kFieldPrivate), CORVANE_FIELD(_b, corvane::kFieldPrivate),
                          CORVANE_FIELD(_c, corvane::kFieldPrivate), CORVANE_FIELD(_d, corvane::kFieldPrivate),
                          CORVANE_FIELD(_e, corvane::kFieldPrivate), CORVANE_FIELD(_f, corvane::kFieldPrivate),
                          CORVANE_FIELD(_g, corvane::kFieldPrivate), CORVANE_FIELD(_h, corvane::kFieldPrivate),
                          CORVANE_FIELD(_i, corvane::kFieldPrivate), CORVANE_FIELD(_j, corvane::kFieldPrivate),
                          CORVANE_FIELD(_k, corvane::kFieldPrivate))
