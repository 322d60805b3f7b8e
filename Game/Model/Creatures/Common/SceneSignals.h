#pragma once

#include "Platform/Corvane/DeclarationKit.h"
#include "Platform/Corvane/System/Delegate.h"

namespace KestrumEngine
{
class CorvaneBehaviour;
}

// Takes the component that signalled.
class SceneSignalled : public System::MulticastDelegate
{
    CORVANE_CLASS(SceneSignalled, System::MulticastDelegate)
    void Invoke(KestrumEngine::CorvaneBehaviour* signal);
};

// Where the scene objects that announce themselves are heard, by code that holds none of them.
class SceneSignals : public corvane::Object
{
    CORVANE_CLASS(SceneSignals, corvane::Object)

    static inline SceneSignalled* Signalled = nullptr;
};
