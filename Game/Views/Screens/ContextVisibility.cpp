/*
 * Keeps the context it is handed and switches its own object on or off to match.
 */
#include "Game/Views/Screens/ContextVisibility.h"

#include "Game/Base/GameAssembly.h"
#include "Game/Model/Screens/ObjectActivation.h"
#include "ScriptAPI/Objects/GameObject.h"

// The context is tested once per call, so visibility changes only with another SetContext; null
// switches the object off.
void ContextVisibility::SetContext(KestrumEngine::Object* value)
{
    context = value;
    ObjectActivation::SetActiveIfChanged(get_gameObject(), KestrumEngine::Object::op_Implicit(value));
}

CORVANE_DEFINE_CLASS(ContextVisibility, GameAssembly, "", "ContextVisibility", corvane::kClassPublic,
                     CORVANE_FIELD(context, corvane::kFieldPublic), CORVANE_METHOD(SetContext),
                     CORVANE_METHOD(get_Context))
