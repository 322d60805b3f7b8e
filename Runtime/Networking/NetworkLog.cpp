/*
 * Formats a printf-style line and sends it to the error or ordinary log if the debug level admits
 * its kind.
 */
#include "Runtime/Networking/NetworkLog.h"

#include "Runtime/CoreServices/Logging/LogSink.h"

#include <cstdarg>
#include <cstdio>

void NetworkLog(int32_t debugLevel, NetworkLogKind kind, const char* format, ...)
{
    const int32_t needed = kind == NetworkLogKind::kError ? 0 : kind == NetworkLogKind::kInfo ? 1 : 2;
    if (debugLevel < needed)
        return;
    // Longer text is cut to 1023 characters plus the terminator.
    char line[1024];
    va_list arguments;
    va_start(arguments, format);
    vsnprintf(line, sizeof(line), format, arguments);
    va_end(arguments);
    if (kind == NetworkLogKind::kError)
        ErrorString(line);
    else
        LogString(line);
}
