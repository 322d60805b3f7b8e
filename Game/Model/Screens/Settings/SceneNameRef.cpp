/*
 * Copies the name of a referenced engine object into a stored string, which can then be read
 * without touching the object.
 */
#include "Game/Model/Screens/Settings/SceneNameRef.h"

#include "Game/Base/GameAssembly.h"
#include "ScriptAPI/Objects/Object.h"

void SceneNameRef::CaptureName()
{
    // A destroyed object counts as missing here, so the last captured name survives it.
    if (KestrumEngine::Object::op_Implicit(referencedObject))
        sceneName = referencedObject->get_name();
}

CORVANE_DEFINE_CLASS(SceneNameRef, GameAssembly, "", "SceneNameRef",
                     corvane::kClassPublic | corvane::kClassSerializable,
                     CORVANE_FIELD(referencedObject, corvane::kFieldPublic),
                     CORVANE_FIELD(sceneName, corvane::kFieldPublic), CORVANE_METHOD(CaptureName),
                     CORVANE_METHOD(get_SceneName))
