/*
 * Tests the calling thread without depending on a build switch, and logs the caller's signature
 * before aborting the process.
 */
#include "Runtime/Audio/sound/SoundMainThread.h"

#include "Runtime/CoreServices/Logging/LogSink.h"
#include "Runtime/CoreServices/Threads/Thread.h"

#include <cstdlib>

void AssertIsMainThread(const char* signature)
{
    if (CurrentThreadIsMainThread())
        return;
    LogAtF(kLogModeFatalError, __FILE__, __LINE__, "Function %s may only be called from main thread!", signature);
    std::abort();
}
