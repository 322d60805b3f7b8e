#pragma once

#include "ScriptAPI/Objects/CorvaneBehaviour.h"

namespace KestrumEngine
{
class GameObject;
}

// Makes an instance of the prefab as its own child when it starts: at its own world position, with
// the prefab's own rotation.
class ChildPrefabSpawner : public KestrumEngine::CorvaneBehaviour
{
    CORVANE_CLASS(ChildPrefabSpawner, KestrumEngine::CorvaneBehaviour)

public:
    void Start();

    KestrumEngine::GameObject* prefab = nullptr;
};
