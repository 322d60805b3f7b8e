#pragma once

// Misuse the runtime finds and refuses (a stale handle number, a collection asked of a thread the
// collector does not know) is reported through one function: the engine installs its log; until
// it does, reports go to standard error. Reporting allocates nothing of the script heap.

namespace corvane
{
typedef void (*RuntimeErrorReporter)(const char* message);
// Null restores the standard-error default. Returns the reporter it replaces.
RuntimeErrorReporter SetRuntimeErrorReporter(RuntimeErrorReporter reporter);
void ReportRuntimeError(const char* format, ...) __attribute__((format(printf, 1, 2)));
}
