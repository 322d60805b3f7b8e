/*
 * Instantiates a prefab once at start and attaches the result to the spawner's own transform.
 */
#include "Game/Views/Presentation/ChildPrefabSpawner.h"

#include "Game/Base/GameAssembly.h"
#include "ScriptAPI/Objects/GameObject.h"
#include "ScriptAPI/Objects/Transform.h"

void ChildPrefabSpawner::Start()
{
    KestrumEngine::Transform* own = get_transform();
    // Without a prefab the instantiation raises its argument exception; there is no rotation to read.
    const KestrumEngine::Quaternion rotation = KestrumEngine::Object::op_Implicit(prefab)
                                                   ? prefab->get_transform()->get_rotation()
                                                   : KestrumEngine::Quaternion::get_identity();
    KestrumEngine::Object* made = KestrumEngine::Object::Instantiate(prefab, own->get_position(), rotation);
    auto* instance = KestrumEngine::SoftCast<KestrumEngine::GameObject>(made);
    // The instance is already placed in the world, and true keeps that placement while its local
    // values are worked out from the parent. A spawner turned by 90 degrees therefore does not
    // turn the instance with it.
    if (instance != nullptr)
        instance->get_transform()->SetParent(own, true);
}

CORVANE_DEFINE_CLASS(ChildPrefabSpawner, GameAssembly, "", "ChildPrefabSpawner", corvane::kClassPublic,
                     CORVANE_FIELD(prefab, corvane::kFieldPublic), CORVANE_METHOD(Start))
