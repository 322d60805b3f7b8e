#pragma once

#include "ScriptAPI/Math/Vector3.h"
#include "ScriptAPI/Objects/CorvaneBehaviour.h"

namespace System
{
class Action;
}

// Watches its object's position: a refresh after a move raises Moved once for that move.
class PositionWatcher : public KestrumEngine::CorvaneBehaviour
{
    CORVANE_CLASS(PositionWatcher, KestrumEngine::CorvaneBehaviour)

    void Awake();
    // Whether the object moved since the last refresh (Moved is raised then).
    bool RefreshOnMove();

    KestrumEngine::Vector3 lastPosition{0.0f, 0.0f, 0.0f};
    System::Action* Moved = nullptr;
};
