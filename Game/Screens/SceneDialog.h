#pragma once

#include "ScriptAPI/Objects/CorvaneBehaviour.h"

// The base of the game's popups that live in scenes of their own: opening loads the popup's scene
// on top of the open ones, closing unloads it once the frame has been drawn. This is its least
// form: the popup list's registration and the popup sounds are not part of it yet.
class SceneDialog : public KestrumEngine::CorvaneBehaviour
{
    CORVANE_CLASS(SceneDialog, KestrumEngine::CorvaneBehaviour)

public:
    // Logs and loads the scene additively through the popup scene loader.
    static void OpenScene(corvane::String* sceneName);
    // Unloads this popup's scene at the end of the frame.
    void CloseScene();

    // The scene this popup lives in, set in the scene data.
    corvane::String* sceneName = nullptr;

    static constexpr char kOpeningLine[] = "Opening popup scene '";
};
