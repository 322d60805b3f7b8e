#pragma once

// The depth guard of script invokes: nesting past a fixed depth, or so deep that little of the
// thread's stack is left, raises System.StackOverflowException into the invoke instead of letting
// the thread run off its stack. The loading thread's stack is small (128 KiB), the main thread's
// large (8 MB): the stack check holds for both, the depth limit catches runaway recursion early.

namespace corvane
{
// Invokes the calling thread may nest: a few megabytes of the main stack even in a sanitizer build,
// whose frames are several times larger.
constexpr int kMaxInvokeDepth = 2048;

// Counts one level of invoke nesting for its lifetime.
class InvokeDepthScope
{
public:
    // Raises System.StackOverflowException (and counts nothing) when the level would be too deep.
    InvokeDepthScope();
    ~InvokeDepthScope();
    InvokeDepthScope(const InvokeDepthScope&) = delete;
    InvokeDepthScope& operator=(const InvokeDepthScope&) = delete;
};

// The calling thread's current nesting.
int GetInvokeDepth();
}
