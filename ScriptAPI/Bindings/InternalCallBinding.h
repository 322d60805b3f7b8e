#pragma once

#include "Platform/Corvane/InternalCalls.h"

#include <atomic>
#include <type_traits>

// How script API wrappers reach the engine: each wrapper owns one cache cell and binds the native
// registered under its full signature text on first use. An unregistered name raises
// System.MissingMethodException with that text and leaves the cell empty, so the next call
// tries again. Once bound, a call costs one relaxed load and a test: script code runs on the main
// thread, the atomic access only keeps a wrapper reached from a loading thread from reading a
// torn pointer.

namespace KestrumEngine
{
// The slow path of a wrapper's first call: looks the native up, fills the cell and remembers it
// (see ForgetBoundInternalCalls). The cell must be static, as a wrapper's is.
corvane::InternalCallFunction BindInternalCallCell(corvane::InternalCallFunction& cell, const char* signature);

template<class Function>
Function BindInternalCall(corvane::InternalCallFunction& cell, const char* signature)
{
    corvane::InternalCallFunction function =
        std::atomic_ref<corvane::InternalCallFunction>(cell).load(std::memory_order_relaxed);
    if (function == nullptr)
        function = BindInternalCallCell(cell, signature);
    return reinterpret_cast<Function>(const_cast<void*>(function));
}

// Empties every wrapper cell bound so far, so that each wrapper looks its native up again on its
// next call. The player never calls it: test programs that register stand-in natives under the
// engine's names use it so that no wrapper keeps a function bound by an earlier test.
void ForgetBoundInternalCalls();
}

// The native of this wrapper, typed as a pointer to the function type that follows the text:
// KS_INTERNAL_CALL("KestrumEngine.Mathf::GammaToLinearSpace(System.Single)", float(float)).
#define KS_INTERNAL_CALL(signatureText, ...)                                                                           \
    ([]() {                                                                                                            \
        static corvane::InternalCallFunction s_Cell = nullptr;                                                         \
        return ::KestrumEngine::BindInternalCall<std::add_pointer_t<__VA_ARGS__>>(s_Cell, signatureText);              \
    }())
