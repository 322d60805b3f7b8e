/*
 * Copies a prefab, hangs the copy under a parent and then sets its local placement. Both methods
 * share the same order: test the prefab, instantiate, parent, place.
 */
#include "Game/Model/Screens/PrefabUtil.h"

#include "Game/Base/GameAssembly.h"
#include "ScriptAPI/Math/Quaternion.h"
#include "ScriptAPI/Objects/GameObject.h"
#include "ScriptAPI/Objects/Transform.h"

KestrumEngine::GameObject* PrefabUtil::SpawnRotated(KestrumEngine::GameObject* prefab, KestrumEngine::Transform* parent,
                                                    float x, float y, float z, double angle)
{
    if (!KestrumEngine::Object::op_Implicit(prefab))
        return nullptr;
    KestrumEngine::GameObject* copy = KestrumEngine::Object::Instantiate(prefab);
    KestrumEngine::Transform* placed = copy->get_transform();
    // False keeps the local values instead of the world ones. Parenting comes before placing, so
    // that the position and the angle are read relative to the parent.
    placed->SetParent(parent, false);
    placed->set_localPosition(KestrumEngine::Vector3{x, y, z});
    // The angle is narrowed to float for the engine; the x and y turns become zero, whatever the
    // prefab had.
    placed->set_localRotation(KestrumEngine::Quaternion::Euler(0.0f, 0.0f, static_cast<float>(angle)));
    return copy;
}

KestrumEngine::GameObject* PrefabUtil::InstantiateUnder(KestrumEngine::GameObject* prefab,
                                                        KestrumEngine::Transform* parent, bool copyLocal)
{
    if (!KestrumEngine::Object::op_Implicit(prefab))
        return nullptr;
    KestrumEngine::GameObject* copy = KestrumEngine::Object::Instantiate(prefab);
    KestrumEngine::Transform* placed = copy->get_transform();
    placed->SetParent(parent, false);
    // Position and rotation are taken again from the prefab's own transform. Scale is not touched
    // in either case.
    if (copyLocal)
    {
        KestrumEngine::Transform* original = prefab->get_transform();
        placed->set_localPosition(original->get_localPosition());
        placed->set_localRotation(original->get_localRotation());
    }
    return copy;
}

// The cast picks the GameObject overload; the name alone would also stand for the component
// template in the header.
CORVANE_DEFINE_CLASS(
    PrefabUtil, GameAssembly, "", "PrefabUtil", corvane::kClassPublic, CORVANE_METHOD(SpawnRotated),
    CORVANE_METHOD_NAMED(
        "InstantiateUnder",
        static_cast<KestrumEngine::GameObject* (*)(KestrumEngine::GameObject*, KestrumEngine::Transform*, bool)>(
            &PrefabUtil::InstantiateUnder)))
