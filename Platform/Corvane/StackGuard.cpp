#include "Platform/Corvane/StackGuard.h"

#include "Platform/Corvane/Exceptions.h"

#include <pthread.h>

#include <algorithm>
#include <cstddef>

namespace corvane
{
namespace
{
// What raising the exception, and the natives between two invokes, may still need of the stack.
constexpr size_t kStackReserve = 64 * 1024;
}

namespace detail
{
constinit thread_local int t_InvokeDepth = 0;
constinit thread_local uintptr_t t_InvokeStackLimit = 0;

uintptr_t FindInvokeStackLimit()
{
    pthread_attr_t attributes;
    void* lowest = nullptr;
    size_t size = 0;
    if (pthread_getattr_np(pthread_self(), &attributes) != 0)
        return 1;
    const bool found = pthread_attr_getstack(&attributes, &lowest, &size) == 0;
    pthread_attr_destroy(&attributes);
    if (!found)
        return 1;
    // A small stack keeps three quarters for script code.
    return reinterpret_cast<uintptr_t>(lowest) + std::min(kStackReserve, size / 4);
}

void RaiseInvokesTooDeep()
{
    RaiseException(CoreLibrary().GetImage(), "System", "StackOverflowException",
                   "Script invokes nested too deeply: the thread's stack would overflow.");
}
}
}
