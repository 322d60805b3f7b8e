#pragma once

#include "ScriptAPI/Objects/CorvaneBehaviour.h"

namespace KestrumEngine
{
class Transform;
}
namespace System
{
class Action;
}

// An effect spawned under a parent: when its animation ends it runs its callback once and, by
// default, removes itself.
class SpawnedEffect : public KestrumEngine::CorvaneBehaviour
{
    CORVANE_CLASS(SpawnedEffect, KestrumEngine::CorvaneBehaviour)

public:
    // A clone of the prefab under the parent at scale 1; null when the prefab is gone.
    static SpawnedEffect* Spawn(SpawnedEffect* prefab, KestrumEngine::Transform* parent, System::Action* callback);
    // The animation event at the effect's end.
    void Done();

    bool destroyWhenDone = true;
    System::Action* doneCallback = nullptr;
};
