#pragma once

#include <cstdint>

// The depth guard of script invokes: nesting past a fixed depth, or so deep that little of the
// thread's stack is left, raises System.StackOverflowException into the invoke instead of letting
// the thread run off its stack. The loading thread's stack is small (128 KiB), the main thread's
// large (8 MB): the stack check holds for both, the depth limit catches runaway recursion early.

namespace corvane
{
// Invokes the calling thread may nest: a few megabytes of the main stack even in a sanitizer build,
// whose frames are several times larger.
constexpr int kMaxInvokeDepth = 2048;

namespace detail
{
// The calling thread's nesting, and the lowest stack address its invokes may reach (0 until its
// first invoke finds it). Every invoke reads them: they are inline.
extern constinit thread_local int t_InvokeDepth;
extern constinit thread_local uintptr_t t_InvokeStackLimit;
uintptr_t FindInvokeStackLimit();
[[noreturn]] void RaiseInvokesTooDeep();
}

// Counts one level of invoke nesting for its lifetime.
class InvokeDepthScope
{
public:
    // Raises System.StackOverflowException (and counts nothing) when the level would be too deep.
    InvokeDepthScope()
    {
        if (detail::t_InvokeStackLimit == 0) [[unlikely]]
            detail::t_InvokeStackLimit = detail::FindInvokeStackLimit();
        if (detail::t_InvokeDepth >= kMaxInvokeDepth ||
            reinterpret_cast<uintptr_t>(__builtin_frame_address(0)) < detail::t_InvokeStackLimit) [[unlikely]]
            detail::RaiseInvokesTooDeep();
        ++detail::t_InvokeDepth;
    }
    ~InvokeDepthScope() { --detail::t_InvokeDepth; }
    InvokeDepthScope(const InvokeDepthScope&) = delete;
    InvokeDepthScope& operator=(const InvokeDepthScope&) = delete;
};

// The calling thread's current nesting.
inline int GetInvokeDepth()
{
    return detail::t_InvokeDepth;
}
}
