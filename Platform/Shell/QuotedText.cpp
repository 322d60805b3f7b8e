/*
 * Builds the quoted form byte by byte, so a multi-byte UTF-8 character comes out as several
 * escapes.
 */
#include "Platform/Shell/QuotedText.h"

#include <cstdio>

namespace shell
{
std::string QuoteForMessage(std::string_view text)
{
    // The limit counts bytes before escaping: 80 newlines become 320 characters between the
    // quotes.
    const std::string_view shown = text.substr(0, kMaxQuotedBytes);
    std::string quoted = "\"";
    for (const char character : shown)
    {
        // Where char is signed, byte C3 would be negative and print as FFFFFFC3; unsigned, it
        // gives \xC3.
        const auto byte = static_cast<unsigned char>(character);
        if (character == '"' || character == '\\')
        {
            quoted += '\\';
            quoted += character;
        }
        else if (byte >= 0x20 && byte < 0x7F)
        {
            quoted += character;
        }
        else
        {
            // Backslash, x, two hex digits and the terminating null.
            char escaped[5];
            std::snprintf(escaped, sizeof(escaped), "\\x%02X", byte);
            quoted += escaped;
        }
    }
    quoted += '"';
    if (shown.size() < text.size())
        quoted += "...";
    return quoted;
}
}
