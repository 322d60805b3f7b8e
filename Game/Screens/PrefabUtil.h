#pragma once

#include "Platform/Corvane/DeclarationKit.h"
#include "Platform/Corvane/Object.h"

namespace KestrumEngine
{
class GameObject;
class Transform;
}

// Making copies of prefabs in place under a parent.
class PrefabUtil : public corvane::Object
{
    CORVANE_CLASS(PrefabUtil, corvane::Object)

    // A copy of the prefab under the parent (its local values kept) at the local position, turned
    // by the angle in degrees about z. No prefab: none.
    static KestrumEngine::GameObject* SpawnRotated(KestrumEngine::GameObject* prefab, KestrumEngine::Transform* parent,
                                                   float x, float y, float z, double angle);
};
