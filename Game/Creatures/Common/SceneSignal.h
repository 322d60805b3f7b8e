#pragma once

#include "Platform/Corvane/System/Delegate.h"
#include "ScriptAPI/Objects/CorvaneBehaviour.h"

class SceneSignal;

// Takes the component that signalled.
class SceneSignalled : public System::MulticastDelegate
{
    CORVANE_CLASS(SceneSignalled, System::MulticastDelegate)
    void Invoke(SceneSignal* signal);
};

// A scene object that announces itself, from its animation or scene events, to whoever listens.
class SceneSignal : public KestrumEngine::CorvaneBehaviour
{
    CORVANE_CLASS(SceneSignal, KestrumEngine::CorvaneBehaviour)

    void Signal();
    // Destroys the component's game object at the end of the frame.
    void DestroySelf();

    static inline SceneSignalled* Signalled = nullptr;
};
