/*
 * Forwards the script-side canvas group to the engine, one internal call per property, and answers
 * ray casts from one of them. No value is kept on this side, so a getter asks the engine again
 * each time. Each string spells the script signature, with System.Single for float and
 * System.Boolean for bool, and the function type beside it describes the same call, so the two
 * have to change together.
 */
#include "ScriptAPI/UI/CanvasGroup.h"

#include "ScriptAPI/Bindings/InternalCallBinding.h"
#include "ScriptAPI/KestrumEngineAssembly.h"
#include "ScriptAPI/Rendering/Camera.h"

namespace KestrumEngine
{
float CanvasGroup::get_alpha()
{
    return KS_INTERNAL_CALL("KestrumEngine.CanvasGroup::get_alpha()", float(CanvasGroup*))(this);
}

void CanvasGroup::set_alpha(float value)
{
    KS_INTERNAL_CALL("KestrumEngine.CanvasGroup::set_alpha(System.Single)", void(CanvasGroup*, float))(this, value);
}

bool CanvasGroup::get_interactable()
{
    return KS_INTERNAL_CALL("KestrumEngine.CanvasGroup::get_interactable()", bool(CanvasGroup*))(this);
}

void CanvasGroup::set_interactable(bool value)
{
    KS_INTERNAL_CALL("KestrumEngine.CanvasGroup::set_interactable(System.Boolean)", void(CanvasGroup*, bool))
    (this, value);
}

bool CanvasGroup::get_blocksRaycasts()
{
    return KS_INTERNAL_CALL("KestrumEngine.CanvasGroup::get_blocksRaycasts()", bool(CanvasGroup*))(this);
}

void CanvasGroup::set_blocksRaycasts(bool value)
{
    KS_INTERNAL_CALL("KestrumEngine.CanvasGroup::set_blocksRaycasts(System.Boolean)", void(CanvasGroup*, bool))
    (this, value);
}

bool CanvasGroup::get_ignoreParentGroups()
{
    return KS_INTERNAL_CALL("KestrumEngine.CanvasGroup::get_ignoreParentGroups()", bool(CanvasGroup*))(this);
}

// Only the group's own flag counts: interactable and ignoreParentGroups play no part, so a group
// that takes no input can still block a ray cast.
bool CanvasGroup::AcceptsRaycastAt(Vector2, Camera*)
{
    return get_blocksRaycasts();
}
}

CORVANE_DEFINE_CLASS(KestrumEngine::CanvasGroup, KestrumEngine::KestrumEngineAssembly, "KestrumEngine", "CanvasGroup",
                     corvane::kClassPublic | corvane::kClassSealed, CORVANE_METHOD(get_alpha),
                     CORVANE_METHOD(set_alpha), CORVANE_METHOD(get_interactable), CORVANE_METHOD(set_interactable),
                     CORVANE_METHOD(get_blocksRaycasts), CORVANE_METHOD(set_blocksRaycasts),
                     CORVANE_METHOD(get_ignoreParentGroups), CORVANE_METHOD(AcceptsRaycastAt))
