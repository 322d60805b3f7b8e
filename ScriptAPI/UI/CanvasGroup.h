#pragma once

#include "ScriptAPI/Math/Vector2.h"
#include "ScriptAPI/Objects/Component.h"

namespace KestrumEngine
{
class Camera;

// The twin of a canvas group: the alpha faded into every element below it, and whether those
// elements take input and block ray casts.
class CanvasGroup : public Behaviour
{
    CORVANE_CLASS(CanvasGroup, Behaviour)
    float get_alpha();
    void set_alpha(float value);
    bool get_interactable();
    void set_interactable(bool value);
    bool get_blocksRaycasts();
    void set_blocksRaycasts(bool value);
    bool get_ignoreParentGroups();

    // A group answers for its whole rectangle, so the point and the camera do not matter.
    bool AcceptsRaycastAt(Vector2 screenPoint, Camera* eventCamera);
};
}
