#pragma once

#include "ScriptAPI/Math/Vector3.h"
#include "ScriptAPI/Objects/Component.h"

namespace KestrumEngine
{
// The twin of a camera's GUI layer: it finds the screen GUI element (screen text or texture) the
// camera shows under a screen point.
class GUILayer : public Behaviour
{
    CORVANE_CLASS(GUILayer, Behaviour)
    // The element under the point's x and y (z is ignored), or null.
    Behaviour* HitTest(Vector3 screenPosition);
};
}
