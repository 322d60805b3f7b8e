/*
 * Copies a prefab's game object, hangs it under a parent and sets its local position and its angle
 * about z. The short Spawn forwards to the long one with zeros, so both place copies the same way.
 * The default prefab comes from the game configuration.
 */
#include "Game/Model/TapLoop/PrefabPlacer.h"

#include "Game/Base/GameAssembly.h"
#include "Game/Model/Configuration/GameConfig.h"
#include "Platform/Corvane/Exceptions.h"
#include "ScriptAPI/Math/Quaternion.h"
#include "ScriptAPI/Objects/GameObject.h"
#include "ScriptAPI/Objects/Transform.h"

using KestrumEngine::GameObject;

KestrumEngine::Component* PrefabPlacer::get_DefaultPrefab()
{
    GameObject* marker = corvane::Required(GameConfig::get_Instance()).heroPlaceMarkerPrefab;
    // The engine's conversion to bool tests for a live object. The transform is returned because a
    // Component is wanted, and Spawn gets back to the game object through it.
    return KestrumEngine::Object::op_Implicit(marker) ? marker->get_transform() : nullptr;
}

GameObject* PrefabPlacer::Spawn(KestrumEngine::Component* prefab, KestrumEngine::Transform* parent)
{
    return Spawn(prefab, parent, 0.0f, 0.0f, 0.0f, 0.0f);
}

GameObject* PrefabPlacer::Spawn(KestrumEngine::Component* prefab, KestrumEngine::Transform* parent, float x, float y,
                                float z, float angle)
{
    auto* copy =
        static_cast<GameObject*>(KestrumEngine::Object::Instantiate(corvane::Required(prefab).get_gameObject()));
    KestrumEngine::Transform* placed = copy->get_transform();
    // False keeps the copy's local values instead of its world pose. Position and rotation are
    // then overwritten relative to the parent, while the prefab's local scale stays.
    placed->SetParent(parent, false);
    placed->set_localPosition(KestrumEngine::Vector3(x, y, z));
    placed->set_localRotation(KestrumEngine::Quaternion::Euler(0.0f, 0.0f, angle));
    return copy;
}

// Both overloads share one name, so the casts pick which function each entry binds.
CORVANE_DEFINE_CLASS(
    PrefabPlacer, GameAssembly, "", "PrefabPlacer", corvane::kClassPublic, CORVANE_METHOD(get_DefaultPrefab),
    CORVANE_METHOD_NAMED("Spawn", static_cast<GameObject* (*)(KestrumEngine::Component*, KestrumEngine::Transform*)>(
                                      &PrefabPlacer::Spawn)),
    CORVANE_METHOD_NAMED("Spawn", static_cast<GameObject* (*)(KestrumEngine::Component*, KestrumEngine::Transform*,
                                                              float, float, float, float)>(&PrefabPlacer::Spawn)))
