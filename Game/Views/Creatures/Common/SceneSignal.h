#pragma once

#include "ScriptAPI/Objects/CorvaneBehaviour.h"

// A scene object that announces itself, from its animation or scene events, to whoever listens to
// SceneSignals::Signalled.
class SceneSignal : public KestrumEngine::CorvaneBehaviour
{
    CORVANE_CLASS(SceneSignal, KestrumEngine::CorvaneBehaviour)

    void Signal();
    // Destroys the component's game object at the end of the frame.
    void DestroySelf();
};
