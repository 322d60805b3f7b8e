#pragma once

#include "Platform/Corvane/System/Delegate.h"
#include "ScriptAPI/Objects/CorvaneBehaviour.h"

class ColourSource;
class RenderSettingsSnapshot;
class SceneContent;

// Takes (the content).
class SceneContentEvent : public System::MulticastDelegate
{
    CORVANE_CLASS(SceneContentEvent, System::MulticastDelegate)
    void Invoke(SceneContent* content);
};

// Takes (the content, whether it is shown now).
class SceneContentShownEvent : public System::MulticastDelegate
{
    CORVANE_CLASS(SceneContentShownEvent, System::MulticastDelegate)
    void Invoke(SceneContent* content, bool shown);
};

// A piece of gameplay content placed in a scene. When it is enabled it tells Enabled, so the scene
// around it can take on its colour, and Shown, so that its render settings can be applied; when it
// is disabled it tells Shown again, hidden.
class SceneContent : public KestrumEngine::CorvaneBehaviour
{
    CORVANE_CLASS(SceneContent, KestrumEngine::CorvaneBehaviour)

    void OnEnable();
    void OnDisable();
    ColourSource* get_ColourSource() { return colourSource; }
    // The ambient light and fog the scene takes while the content shows; none keeps them.
    RenderSettingsSnapshot* get_RenderSettings() { return renderSettings; }

    ColourSource* colourSource = nullptr;
    RenderSettingsSnapshot* renderSettings = nullptr;

    static inline SceneContentEvent* Enabled = nullptr;
    static inline SceneContentShownEvent* Shown = nullptr;
};
