/*
 * Reduces an engine object reference to the game object behind it, trying the game object cast
 * first and the script component cast second.
 */
#include "Game/Base/Services/GameUtil.h"

#include "Game/Base/GameAssembly.h"
#include "ScriptAPI/Objects/CorvaneBehaviour.h"
#include "ScriptAPI/Objects/GameObject.h"

KestrumEngine::GameObject* GameUtil::AsGameObject(KestrumEngine::Object* object)
{
    // Tests for destroyed objects as well as null, so it has to precede the casts.
    if (!KestrumEngine::Object::op_Implicit(object))
        return nullptr;
    if (auto* gameObject = KestrumEngine::SoftCast<KestrumEngine::GameObject>(object))
        return gameObject;
    if (auto* behaviour = KestrumEngine::SoftCast<KestrumEngine::CorvaneBehaviour>(object))
        return behaviour->get_gameObject();
    return nullptr;
}

CORVANE_DEFINE_CLASS(GameUtil, GameAssembly, "", "GameUtil", corvane::kClassPublic | corvane::kClassSealed)
