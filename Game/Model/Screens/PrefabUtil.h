#pragma once

#include "Platform/Corvane/DeclarationKit.h"
#include "Platform/Corvane/Object.h"
#include "ScriptAPI/Objects/Component.h"
#include "ScriptAPI/Objects/GameObject.h"

namespace KestrumEngine
{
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
    // A copy of the prefab under the parent (its world position not kept), with the prefab's local
    // position and rotation when copyLocal is set. No prefab: none.
    static KestrumEngine::GameObject* InstantiateUnder(KestrumEngine::GameObject* prefab,
                                                       KestrumEngine::Transform* parent, bool copyLocal);
    // The same from a prefab's component: the copy's T, or null without a prefab.
    template<class T>
    static T* InstantiateUnder(T* prefab, KestrumEngine::Transform* parent, bool copyLocal)
    {
        if (!KestrumEngine::Object::op_Implicit(prefab))
            return nullptr;
        return InstantiateUnder(prefab->get_gameObject(), parent, copyLocal)->template GetComponent<T>();
    }
};
