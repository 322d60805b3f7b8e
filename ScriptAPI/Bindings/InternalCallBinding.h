#pragma once

#include "Platform/Corvane/InternalCalls.h"

#include <type_traits>

// How script API wrappers reach the engine: each wrapper owns one cache cell and binds the native
// registered under its full signature text on first use. An unregistered name raises
// System.MissingMethodException with that text and leaves the cell empty, so the next call
// tries again.

namespace KestrumEngine
{
template<class Function>
Function BindInternalCall(corvane::InternalCallFunction& cell, const char* signature)
{
    return reinterpret_cast<Function>(const_cast<void*>(corvane::ResolveInternalCall(cell, signature)));
}
}

// The native of this wrapper, typed as a pointer to the function type that follows the text:
// KS_INTERNAL_CALL("KestrumEngine.Mathf::GammaToLinearSpace(System.Single)", float(float)).
#define KS_INTERNAL_CALL(signatureText, ...)                                                                           \
    ([]() {                                                                                                            \
        static corvane::InternalCallFunction s_Cell = nullptr;                                                         \
        return ::KestrumEngine::BindInternalCall<std::add_pointer_t<__VA_ARGS__>>(s_Cell, signatureText);              \
    }())
