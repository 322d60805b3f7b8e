#include "Runtime/CoreServices/Math/MathAssert.h"

#include "Runtime/CoreServices/Logging/Format.h"
#include "Runtime/CoreServices/Logging/LogSink.h"

void ReportMathAssertion(const char* expression, const char* message, const char* file, int line)
{
    const std::string text = Format("Assertion failed on expression: '%s' %s", expression, message);
    LogSink(text.c_str(), 0, file, line, kLogModeAssert, 0, 0);
}
