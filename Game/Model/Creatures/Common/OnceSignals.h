#pragma once

#include "Platform/Corvane/DeclarationKit.h"
#include "Platform/Corvane/System/Delegate.h"

namespace KestrumEngine
{
class CorvaneBehaviour;
}

// Takes the world object's component that signalled.
class OnceSignalled : public System::MulticastDelegate
{
    CORVANE_CLASS(OnceSignalled, System::MulticastDelegate)
    void Invoke(KestrumEngine::CorvaneBehaviour* signal);
};

// Where the world objects that announce themselves once (each a strike landing, say) are heard,
// by code that holds none of them.
class OnceSignals : public corvane::Object
{
    CORVANE_CLASS(OnceSignals, corvane::Object)

    static inline OnceSignalled* Signalled = nullptr;
};
