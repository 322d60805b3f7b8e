#pragma once

#include "ScriptAPI/Objects/CorvaneBehaviour.h"

namespace KestrumEngine
{
class CanvasGroup;
}

// Shows and hides a panel through its canvas group: at once (SetShown) or fading each frame over
// its fade-in or fade-out time toward the shown state (ShowActivate). Only a shown panel takes taps.
class PanelVisibility : public KestrumEngine::CorvaneBehaviour
{
    CORVANE_CLASS(PanelVisibility, KestrumEngine::CorvaneBehaviour)

    // Takes the canvas group of its own game object when none is set.
    void Awake();
    void Update();

    // Stores the flag; a shown panel whose game object is inactive is activated.
    void ShowActivate(bool value);
    // Stores the flag; when shown, or when deactivateWhenHidden is set, the game object's active
    // state becomes the flag; then the alpha is 1 or 0 at once.
    void SetShown(bool value);
    bool get_IsShown() { return shown; }

    KestrumEngine::CanvasGroup* canvasGroup = nullptr;
    float fadeInTime = 0.25f;
    float fadeOutTime = 0.25f;
    bool deactivateWhenHidden = false;
    // Serialized, so that a panel a scene shows from its start is not faded out on its first
    // frames.
    bool shown = false;

private:
    KestrumEngine::CanvasGroup* Group();
    void BlockTaps();
};
