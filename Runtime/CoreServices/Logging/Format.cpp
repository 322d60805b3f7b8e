/*
 * Formats printf-style text in a stack buffer through one helper, then copies the kept characters
 * into the returned string. A null format or a formatting failure gives an empty string.
 */
#include "Runtime/CoreServices/Logging/Format.h"

#include <cstdio>

namespace
{
// Formats into the buffer; returns the length kept (the output cut at the buffer's end).
size_t FormatInto(char (&buffer)[kFormatBufferSize], const char* format, va_list arguments)
{
    if (format == nullptr)
        return 0;
    const int written = vsnprintf(buffer, sizeof(buffer), format, arguments);
    if (written < 0)
        return 0;
    // vsnprintf returns the length the whole output needs, so 12000 becomes 10239 while 300 stays
    // 300.
    return static_cast<size_t>(written) < sizeof(buffer) ? static_cast<size_t>(written) : sizeof(buffer) - 1;
}
}

std::string FormatV(const char* format, va_list arguments)
{
    char buffer[kFormatBufferSize];
    const size_t length = FormatInto(buffer, format, arguments);
    // The explicit length matters: a null format leaves the buffer unwritten.
    return std::string(buffer, length);
}

std::string Format(const char* format, ...)
{
    va_list arguments;
    va_start(arguments, format);
    std::string text = FormatV(format, arguments);
    va_end(arguments);
    return text;
}

TempString FormatTemp(const char* format, ...)
{
    char buffer[kFormatBufferSize];
    va_list arguments;
    va_start(arguments, format);
    const size_t length = FormatInto(buffer, format, arguments);
    va_end(arguments);
    return TempString(buffer, length);
}
