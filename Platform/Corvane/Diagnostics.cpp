/*
 * Formats the runtime's error messages and hands them to the installed reporter, or to standard
 * error while none is installed.
 */
#include "Platform/Corvane/Diagnostics.h"

#include <atomic>
#include <cstdarg>
#include <cstdio>

namespace corvane
{
namespace
{
std::atomic<RuntimeErrorReporter> s_Reporter{nullptr};
}

RuntimeErrorReporter SetRuntimeErrorReporter(RuntimeErrorReporter reporter)
{
    return s_Reporter.exchange(reporter, std::memory_order_acq_rel);
}

void ReportRuntimeError(const char* format, ...)
{
    // A fixed buffer: reports may come from an out-of-memory path.
    char message[512];
    va_list arguments;
    va_start(arguments, format);
    // Longer text is cut to 511 characters plus the terminator.
    vsnprintf(message, sizeof(message), format, arguments);
    va_end(arguments);
    // Loaded once, so the pointer tested is the pointer called.
    if (RuntimeErrorReporter reporter = s_Reporter.load(std::memory_order_acquire))
        reporter(message);
    else
        fprintf(stderr, "Script runtime: %s\n", message);
}
}
