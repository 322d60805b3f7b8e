#pragma once

#include "ScriptAPI/Objects/CorvaneBehaviour.h"

// Marks the camera object that renders the game's interface, so that screens loaded later in
// scenes of their own give their canvases this camera.
class UiCameraHolder : public KestrumEngine::CorvaneBehaviour
{
    CORVANE_CLASS(UiCameraHolder, KestrumEngine::CorvaneBehaviour)

    static UiCameraHolder* get_Instance() { return instance; }
    static void set_Instance(UiCameraHolder* holder) { instance = holder; }

    void Awake() { instance = this; }
    // Only this holder's own registration is cleared: a second holder going away leaves the first.
    void OnDestroy();

    static inline UiCameraHolder* instance = nullptr;
};
