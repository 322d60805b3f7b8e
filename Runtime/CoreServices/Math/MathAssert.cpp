#include "Runtime/CoreServices/Math/MathAssert.h"

#include <cstdio>

void ReportMathAssertion(const char* expression, const char* message, const char* file, int line)
{
    std::fprintf(stderr, "Assertion failed on expression: '%s' %s\n(Filename: %s Line: %d)\n\n", expression,
                 message, file, line);
    std::fflush(stderr);
}
