#pragma once

#include "Platform/Corvane/DeclarationKit.h"

namespace KestrumEngine
{
class Component;
class GameObject;
class Transform;
}

// Places copies of a prefab under a parent at a local position, turned about the z axis.
class PrefabPlacer : public corvane::Object
{
    CORVANE_CLASS(PrefabPlacer, corvane::Object)

    // The place marker the game configuration holds; null without one.
    static KestrumEngine::Component* get_DefaultPrefab();
    // At the parent's origin, unturned, whatever the parent's world transform.
    static KestrumEngine::GameObject* Spawn(KestrumEngine::Component* prefab, KestrumEngine::Transform* parent);
    static KestrumEngine::GameObject* Spawn(KestrumEngine::Component* prefab, KestrumEngine::Transform* parent, float x,
                                            float y, float z, float angle);
};
