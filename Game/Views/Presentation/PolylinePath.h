#pragma once

#include "Platform/Corvane/Array.h"
#include "ScriptAPI/Math/Vector3.h"
#include "ScriptAPI/Objects/CorvaneBehaviour.h"

// A path through its points (in the object's own space), evaluated by the fraction of its length:
// 0 or less is the first point, 1 or more the last; a closed path joins its last point to its first.
class PolylinePath : public KestrumEngine::CorvaneBehaviour
{
    CORVANE_CLASS(PolylinePath, KestrumEngine::CorvaneBehaviour)

    // The world point at the fraction; the object's position for a path without points.
    KestrumEngine::Vector3 Evaluate(float t);

    corvane::Array<KestrumEngine::Vector3>* points = nullptr;
    bool closed = false;
};
