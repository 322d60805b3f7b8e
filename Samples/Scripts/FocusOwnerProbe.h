#pragma once

#include "ScriptAPI/Objects/CorvaneBehaviour.h"

namespace KestrumEngine
{
class GameObject;
}

namespace Showcase
{
// Gives the input focus to its owner object at start, as a guided step does, and logs
// "FocusOwnerProbe: focus held by <name>" once it holds it.
class FocusOwnerProbe : public KestrumEngine::CorvaneBehaviour
{
    CORVANE_CLASS(FocusOwnerProbe, KestrumEngine::CorvaneBehaviour)

    void Start();
    void OnDestroy();

    KestrumEngine::GameObject* owner = nullptr;
};
}
