#include "Platform/Corvane/StackGuard.h"

#include "Platform/Corvane/Exceptions.h"

#include <pthread.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>

namespace corvane
{
namespace
{
// What raising the exception, and the natives between two invokes, may still need of the stack.
constexpr size_t kStackReserve = 64 * 1024;

thread_local int t_Depth = 0;
// The lowest stack address the thread may reach with invokes, found on its first invoke.
thread_local uintptr_t t_StackLimit = 0;

uintptr_t FindStackLimit()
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

bool StackIsNearlyFull()
{
    if (t_StackLimit == 0)
        t_StackLimit = FindStackLimit();
    return reinterpret_cast<uintptr_t>(__builtin_frame_address(0)) < t_StackLimit;
}
}

InvokeDepthScope::InvokeDepthScope()
{
    if (t_Depth >= kMaxInvokeDepth || StackIsNearlyFull())
        RaiseException(CoreLibrary().GetImage(), "System", "StackOverflowException",
                       "Script invokes nested too deeply: the thread's stack would overflow.");
    ++t_Depth;
}

InvokeDepthScope::~InvokeDepthScope()
{
    --t_Depth;
}

int GetInvokeDepth()
{
    return t_Depth;
}
}
