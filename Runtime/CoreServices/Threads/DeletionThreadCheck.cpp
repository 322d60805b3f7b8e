/*
 * A per-thread flag, false until a thread sets its own, marks the deletion thread; the report is
 * made without consulting it.
 */
#include "Runtime/CoreServices/Threads/DeletionThreadCheck.h"

#include <cstdio>

namespace
{
thread_local bool t_IsDeletionThread = false;
}

void SetCurrentThreadIsDeletionThread(bool isDeletionThread)
{
    t_IsDeletionThread = isDeletionThread;
}

bool CurrentThreadIsDeletionThread()
{
    return t_IsDeletionThread;
}

void ReportMainThreadOnlyCall(const char* function, const char* file, int line)
{
    char expression[256];
    // A longer message is cut to 255 characters and stays terminated.
    snprintf(expression, sizeof(expression), "%s must not run on the background deletion thread", function);
    ReportAssertionFailure(expression, file, line);
}
