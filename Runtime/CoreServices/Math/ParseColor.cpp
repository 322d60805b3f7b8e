/*
 * Turns colour text into four colour bytes by one of two routes, chosen by the first character:
 * hexadecimal digits after a '#', or a linear search through a table of names. The output is set
 * to opaque white before either route starts and is written again only once the input has fully
 * matched, so a failed parse leaves white. Text that starts with '#' is never looked up by name.
 */
#include "Runtime/CoreServices/Math/ParseColor.h"

#include "Runtime/CoreServices/Utilities/StringUtility.h"

#include <cstddef>
#include <cstdint>

namespace
{
struct NamedColor
{
    const char* name;
    ColorRGBA32 color;
};

// Tried in this order.
const NamedColor kNamedColors[] = {
    {"red", ColorRGBA32(255, 0, 0, 255)},           {"cyan", ColorRGBA32(0, 255, 255, 255)},
    {"blue", ColorRGBA32(0, 0, 255, 255)},          {"darkblue", ColorRGBA32(0, 0, 160, 255)},
    {"lightblue", ColorRGBA32(173, 216, 230, 255)}, {"purple", ColorRGBA32(128, 0, 128, 255)},
    {"yellow", ColorRGBA32(255, 255, 0, 255)},      {"lime", ColorRGBA32(0, 255, 0, 255)},
    {"fuchsia", ColorRGBA32(255, 0, 255, 255)},     {"white", ColorRGBA32(255, 255, 255, 255)},
    {"silver", ColorRGBA32(192, 192, 192, 255)},    {"grey", ColorRGBA32(128, 128, 128, 255)},
    {"black", ColorRGBA32(0, 0, 0, 255)},           {"orange", ColorRGBA32(255, 165, 0, 255)},
    {"brown", ColorRGBA32(165, 42, 42, 255)},       {"maroon", ColorRGBA32(128, 0, 0, 255)},
    {"green", ColorRGBA32(0, 128, 0, 255)},         {"olive", ColorRGBA32(128, 128, 0, 255)},
    {"navy", ColorRGBA32(0, 0, 128, 255)},          {"teal", ColorRGBA32(0, 128, 128, 255)},
    {"aqua", ColorRGBA32(0, 255, 255, 255)},        {"magenta", ColorRGBA32(255, 0, 255, 255)},
};

// ASCII only, whatever the C library's locale.
char FoldAscii(char c)
{
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

bool IsHexDigit(char c)
{
    return (c >= '0' && c <= '9') || (FoldAscii(c) >= 'a' && FoldAscii(c) <= 'f');
}

// The names are lower case.
bool EqualsIgnoringCase(std::string_view text, const char* name)
{
    size_t i = 0;
    for (; name[i] != '\0'; ++i)
    {
        // The length is tested before text[i] is read, because a string_view has no terminator to
        // stop at.
        if (i == text.size() || FoldAscii(text[i]) != name[i])
            return false;
    }
    // Text left over after the name is a mismatch, so "redx" is not "red".
    return i == text.size();
}

bool ParseHexColor(std::string_view digits, ColorRGBA32& color)
{
    // All digits are checked before any conversion, so HexToBytes is handed nothing but
    // hexadecimal digits.
    for (char c : digits)
    {
        if (!IsHexDigit(c))
            return false;
    }
    char full[8];
    size_t fullLength;
    if (digits.size() == 3 || digits.size() == 4)
    {
        // #RGB and #RGBA: every digit doubled.
        for (size_t i = 0; i < digits.size(); ++i)
        {
            full[2 * i] = digits[i];
            full[2 * i + 1] = digits[i];
        }
        fullLength = 2 * digits.size();
    }
    else if (digits.size() == 6 || digits.size() == 8)
    {
        digits.copy(full, digits.size());
        fullLength = digits.size();
    }
    else
    {
        return false;
    }

    // Prefilled with 255 so that three digit pairs leave alpha opaque: "#f80" is doubled to
    // "ff8800" and gives (255, 136, 0, 255).
    uint8_t bytes[4] = {255, 255, 255, 255};
    HexToBytes(full, fullLength / 2, bytes);
    color = ColorRGBA32(bytes[0], bytes[1], bytes[2], bytes[3]);
    return true;
}
}

bool ParseColor(std::string_view text, ColorRGBA32& color)
{
    color = ColorRGBA32(255, 255, 255, 255);
    // Nine characters are the '#' and at most eight digits; the exact digit counts are checked in
    // ParseHexColor.
    if (!text.empty() && text[0] == '#')
        return text.size() <= 9 && ParseHexColor(text.substr(1), color);
    for (const NamedColor& named : kNamedColors)
    {
        if (EqualsIgnoringCase(text, named.name))
        {
            color = named.color;
            return true;
        }
    }
    return false;
}
