/*
 * Converts between integers, hexadecimal or binary text and packed colours. The ToHex functions
 * mask their value to its width and share Digits, which takes its characters from HexDigitChar.
 * Colours are packed and unpacked in unsigned arithmetic, so a red byte of 128 or more, which
 * makes the int32_t negative, survives the trip.
 */
#include "WidgetKit/Core/KitMath.h"

namespace kit_math_hex
{
// Fills from the right, lowest four bits first, so 0x2F with count 2 gives 2F. The count must not
// exceed the eight places of the buffer.
corvane::String* Digits(uint32_t value, int32_t count)
{
    char16_t digits[8];
    for (int32_t i = count - 1; i >= 0; --i)
    {
        digits[i] = KitMath::HexDigitChar(static_cast<int32_t>(value & 0xF));
        value >>= 4;
    }
    return corvane::String::NewUtf16(digits, static_cast<size_t>(count));
}

uint32_t ChannelBits(float channel)
{
    return static_cast<uint32_t>(KitMath::RoundHalfEven(channel * 255.0f));
}
}

int32_t KitMath::HexDigitValue(int32_t ch)
{
    if (ch >= '0' && ch <= '9')
        return ch - '0';
    if (ch >= 'a' && ch <= 'f')
        return ch - 'a' + 10;
    if (ch >= 'A' && ch <= 'F')
        return ch - 'A' + 10;
    // Anything else counts as 15, matching the F that HexDigitChar gives for values out of range.
    return 15;
}

char16_t KitMath::HexDigitChar(int32_t value)
{
    if (value < 0 || value > 15)
        return u'F';
    return static_cast<char16_t>(value < 10 ? u'0' + value : u'A' + (value - 10));
}

corvane::String* KitMath::ToHex2(int32_t value)
{
    return kit_math_hex::Digits(static_cast<uint32_t>(value) & 0xFFu, 2);
}

corvane::String* KitMath::ToHex6(int32_t value)
{
    return kit_math_hex::Digits(static_cast<uint32_t>(value) & 0xFFFFFFu, 6);
}

corvane::String* KitMath::ToHex8(int32_t value)
{
    return kit_math_hex::Digits(static_cast<uint32_t>(value), 8);
}

// The colour (1, 0.5, 0, 1) packs to 0xFF8000FF: 0.5 * 255 is 127.5, which rounds to the even 128.
int32_t KitMath::ColorToRgba(KestrumEngine::Color color)
{
    using kit_math_hex::ChannelBits;
    // Unclamped: a byte outside 0..255 spills its bits into the neighbouring bytes.
    const uint32_t packed = (ChannelBits(color.r) << 24) | (ChannelBits(color.g) << 16) | (ChannelBits(color.b) << 8) |
                            ChannelBits(color.a);
    return static_cast<int32_t>(packed);
}

KestrumEngine::Color KitMath::RgbaToColor(int32_t value)
{
    const uint32_t bits = static_cast<uint32_t>(value);
    constexpr float kByte = 0.003921569f;
    return KestrumEngine::Color(
        static_cast<float>((bits >> 24) & 0xFF) * kByte, static_cast<float>((bits >> 16) & 0xFF) * kByte,
        static_cast<float>((bits >> 8) & 0xFF) * kByte, static_cast<float>(bits & 0xFF) * kByte);
}

corvane::String* KitMath::ToBinaryText(int32_t value, int32_t bits)
{
    char16_t text[48];
    int32_t length = 0;
    const uint32_t pattern = static_cast<uint32_t>(value);
    // Highest bit first, with a space before bits 23, 15 and 7: value 5 with 10 bits gives 00
    // 00000101. Counts above 32 are cut to 32, so at most 35 characters are written.
    for (int32_t bit = (bits > 32 ? 32 : bits) - 1; bit >= 0; --bit)
    {
        if (bit == 23 || bit == 15 || bit == 7)
            text[length++] = u' ';
        text[length++] = ((pattern >> bit) & 1u) != 0 ? u'1' : u'0';
    }
    return corvane::String::NewUtf16(text, static_cast<size_t>(length));
}
