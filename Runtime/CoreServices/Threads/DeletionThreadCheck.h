#pragma once

#include "Runtime/CoreServices/Logging/Assert.h"

// The background deletion thread runs only destructors and frees of objects that the main thread
// has already torn down. It marks itself, so that debug builds stop at once when a destructor
// reaches work that belongs to the main thread (the instance-ID map without its lock, script
// objects, messages) instead of racing with it.
void SetCurrentThreadIsDeletionThread(bool isDeletionThread);
bool CurrentThreadIsDeletionThread();

// Reports the call as a failed assertion naming the function, then stops the process.
[[noreturn]] void ReportMainThreadOnlyCall(const char* function, const char* file, int line);

// Placed at the top of a function that must never run on the deletion thread.
#ifdef NDEBUG
#define KS_ASSERT_NOT_ON_DELETION_THREAD() ((void)0)
#else
#define KS_ASSERT_NOT_ON_DELETION_THREAD()                                                                             \
    (__builtin_expect(!CurrentThreadIsDeletionThread(), 1) ? (void)0                                                   \
                                                           : ReportMainThreadOnlyCall(__func__, __FILE__, __LINE__))
#endif
