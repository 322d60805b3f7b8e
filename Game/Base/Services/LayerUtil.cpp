/*
 * Applies a layer to a whole transform hierarchy, parent first and then each child's subtree in
 * turn.
 */
#include "Game/Base/Services/LayerUtil.h"

#include "Game/Base/GameAssembly.h"
#include "Platform/Corvane/Exceptions.h"
#include "ScriptAPI/Objects/GameObject.h"
#include "ScriptAPI/Objects/Transform.h"

void LayerUtil::SetLayerRecursively(KestrumEngine::GameObject* gameObject, int32_t layer)
{
    if (!KestrumEngine::Object::op_Implicit(gameObject))
        corvane::Raise(nullptr);
    gameObject->set_layer(layer);
    KestrumEngine::Transform* transform = gameObject->get_transform();
    // An object without children ends the recursion here. The nesting of calls is as deep as the
    // hierarchy below the starting object.
    for (int32_t i = 0; i < transform->get_childCount(); ++i)
        SetLayerRecursively(transform->GetChild(i)->get_gameObject(), layer);
}

CORVANE_DEFINE_CLASS(LayerUtil, GameAssembly, "", "LayerUtil", corvane::kClassPublic | corvane::kClassSealed)
