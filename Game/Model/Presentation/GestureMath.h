#pragma once

#include "Platform/Corvane/DeclarationKit.h"
#include "ScriptAPI/Math/Vector2.h"

// The geometry the gesture records and the gesture inputs share.
class GestureMath : public corvane::Object
{
    CORVANE_CLASS(GestureMath, corvane::Object)

    // Degrees counter-clockwise from the positive x axis, in [0, 360); 0 for the zero vector.
    static float VectorAngle(KestrumEngine::Vector2 vector);
};
