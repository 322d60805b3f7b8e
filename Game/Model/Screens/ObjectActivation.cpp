/*
 * Sets an object's active state only when it differs from the current one.
 */
#include "Game/Model/Screens/ObjectActivation.h"

#include "Game/Base/GameAssembly.h"
#include "ScriptAPI/Objects/GameObject.h"

void ObjectActivation::SetActiveIfChanged(KestrumEngine::GameObject* object, bool active)
{
    // The liveness test comes first because get_activeSelf needs an object to ask.
    if (KestrumEngine::Object::op_Implicit(object) && object->get_activeSelf() != active)
        object->SetActive(active);
}

CORVANE_DEFINE_CLASS(ObjectActivation, GameAssembly, "", "ObjectActivation", corvane::kClassPublic,
                     CORVANE_METHOD(SetActiveIfChanged))
