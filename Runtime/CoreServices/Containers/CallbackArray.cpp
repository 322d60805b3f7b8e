#include "Runtime/CoreServices/Containers/CallbackArray.h"

#include "Runtime/CoreServices/Logging/LogSink.h"

#include <sched.h>

// The functions, then the count (the lock fills the padding behind it).
static_assert(sizeof(CallbackArray<>) == CallbackArray<>::kMaxCallback * sizeof(void*) + 8);

void ReportCallbackRegistrationFailure()
{
    ErrorString("Callback registration failed. Increase kMaxCallback.");
}

void WaitForCallbackListLock(uint32_t* lock)
{
    // Changes hold the lock for a few stores: spin a little, then let the holder run.
    for (int spins = 0; __atomic_exchange_n(lock, 1u, __ATOMIC_ACQUIRE) != 0;)
    {
        while (__atomic_load_n(lock, __ATOMIC_RELAXED) != 0)
        {
            if (++spins < 64)
                __builtin_ia32_pause();
            else
                sched_yield();
        }
    }
}
