/*
 * Logs a failed math check as an assert under the caller's file and line.
 */
#include "Runtime/CoreServices/Math/MathAssert.h"

#include "Runtime/CoreServices/Logging/LogSink.h"

void ReportMathAssertion(const char* expression, const char* message, const char* file, int line)
{
    LogAtF(kLogModeAssert, file, line, "Assertion failed on expression: '%s' %s", expression, message);
}
