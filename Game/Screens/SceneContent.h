#pragma once

#include "Platform/Corvane/System/Delegate.h"
#include "ScriptAPI/Objects/CorvaneBehaviour.h"

class ColourSource;
class SceneContent;

// Takes (the content).
class SceneContentEvent : public System::MulticastDelegate
{
    CORVANE_CLASS(SceneContentEvent, System::MulticastDelegate)
    void Invoke(SceneContent* content);
};

// A piece of gameplay content placed in a scene. When it is enabled it tells Enabled, so the scene
// around it can take on its colour.
class SceneContent : public KestrumEngine::CorvaneBehaviour
{
    CORVANE_CLASS(SceneContent, KestrumEngine::CorvaneBehaviour)

    void OnEnable();
    ColourSource* get_ColourSource() { return colourSource; }

    ColourSource* colourSource = nullptr;

    static inline SceneContentEvent* Enabled = nullptr;
};
