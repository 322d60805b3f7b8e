/*
 * Turns printf-style arguments into a finished message and hands it to LogSink with error number
 * 0. The variadic functions only open and close their argument lists; one helper does the
 * formatting and logging for them all. The shorthands fix the mode and leave the place empty,
 * while LogAtF takes both from its caller.
 */
#include "Runtime/CoreServices/Logging/Format.h"
#include "Runtime/CoreServices/Logging/LogSink.h"

namespace
{
// Uses up the argument list: the caller must not read from it afterwards, only end it.
void LogFormattedV(int32_t mode, const char* file, int32_t line, int32_t instanceID, const char* format,
                   va_list arguments)
{
    const std::string message = FormatV(format, arguments);
    // The text is passed as finished data and later printed through %s, so a percent sign that
    // came from an argument is not read as a format again.
    LogSink(message.c_str(), 0, file, line, mode, instanceID, 0);
}
}

// Each shorthand formats its own arguments, then logs as the plain shorthand would: no file, line 0.
#define KS_DEFINE_FORMATTED_SHORTHAND(name, mode)                                                                      \
    void name(const char* format, ...)                                                                                 \
    {                                                                                                                  \
        va_list arguments;                                                                                             \
        va_start(arguments, format);                                                                                   \
        LogFormattedV(mode, "", 0, 0, format, arguments);                                                              \
        va_end(arguments);                                                                                             \
    }                                                                                                                  \
    void name(int32_t instanceID, const char* format, ...)                                                             \
    {                                                                                                                  \
        va_list arguments;                                                                                             \
        va_start(arguments, format);                                                                                   \
        LogFormattedV(mode, "", 0, instanceID, format, arguments);                                                     \
        va_end(arguments);                                                                                             \
    }

// Each use defines two overloads, chosen by the first argument: ErrorStringF("%d left", 3) logs
// with instance ID 0, ErrorStringF(42, "%d left", 3) with 42.
KS_DEFINE_FORMATTED_SHORTHAND(ErrorStringF, kLogModeError)
KS_DEFINE_FORMATTED_SHORTHAND(WarningStringF, kLogModeWarning)
KS_DEFINE_FORMATTED_SHORTHAND(LogStringF, kLogModeLog)
#undef KS_DEFINE_FORMATTED_SHORTHAND

void LogAtF(int32_t mode, const char* file, int32_t line, const char* format, ...)
{
    va_list arguments;
    va_start(arguments, format);
    // Instance ID 0, since this form names no object.
    LogFormattedV(mode, file, line, 0, format, arguments);
    va_end(arguments);
}
