#include "Runtime/CoreServices/Logging/Assert.h"

#include "Runtime/CoreServices/Logging/LogSink.h"

#include <cstdio>
#include <cstdlib>

void ReportAssertionFailure(const char* expression, const char* file, int line)
{
    LogAtF(kLogModeAssert, file, line, "Assertion failed on expression: '%s'", expression);
    // The log may go to a hook or callback only; the reason the process stops always reaches stderr.
    fprintf(stderr, "%s:%d: assertion failed: %s\n", file, line, expression);
    abort();
}
