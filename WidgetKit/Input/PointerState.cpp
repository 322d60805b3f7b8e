/*
 * Builds the records the event camera keeps for its pointers, and answers from their stored fields
 * how long a pointer's first step has been pending and whether the pointer is over the UI.
 */
#include "WidgetKit/Input/PointerState.h"

#include "ScriptAPI/Generics/ObjectUtilities.h"
#include "ScriptAPI/Objects/GameObject.h"
#include "WidgetKit/Core/KitAlive.h"
#include "WidgetKit/Core/UnscaledClock.h"
#include "WidgetKit/Input/UICamera.h"
#include "WidgetKit/Kernel/KitRoot.h"
#include "WidgetKit/WidgetKitAssembly.h"

PointerState* PointerState::New(int32_t id, float now)
{
    auto* record = static_cast<PointerState*>(corvane::NewObject(corvane::ClassOf<PointerState>()));
    record->pointerId = id;
    record->pressStartTime = now;
    return record;
}

float PointerState::get_timeSincePress()
{
    // beganPending is true from creation, so a finger record made at 12.0 and asked at 12.3 gives
    // 0.3. Once the flag is cleared the answer is 0, however long the press lasts.
    return beganPending ? UnscaledClock::get_Time() - pressStartTime : 0.0f;
}

bool PointerState::get_overWidgets()
{
    // The fallback target is ruled out separately because it can be the UI root's own object,
    // which the upward search would accept.
    return KitAlive(currentTarget) && currentTarget != UICamera::fallbackTarget &&
           KestrumEngine::FindComponentUpwards<KitRoot>(currentTarget) != nullptr;
}

CORVANE_DEFINE_CLASS(
    PointerState, WidgetKitAssembly, "", "PointerState", corvane::kClassPublic,
    CORVANE_FIELD(position, corvane::kFieldPublic), CORVANE_FIELD(frameDelta, corvane::kFieldPublic),
    CORVANE_FIELD(movedSincePress, corvane::kFieldPublic), CORVANE_FIELD(pressCamera, corvane::kFieldPublic),
    CORVANE_FIELD(previousTarget, corvane::kFieldPublic), CORVANE_FIELD(currentTarget, corvane::kFieldPublic),
    CORVANE_FIELD(pressTarget, corvane::kFieldPublic), CORVANE_FIELD(dragTarget, corvane::kFieldPublic),
    CORVANE_FIELD(pressStartTime, corvane::kFieldPublic), CORVANE_FIELD(lastClickTime, corvane::kFieldPublic),
    CORVANE_FIELD(clickPolicy, corvane::kFieldPublic), CORVANE_FIELD(beganPending, corvane::kFieldPublic),
    CORVANE_FIELD(pressActive, corvane::kFieldPublic), CORVANE_FIELD(dragActive, corvane::kFieldPublic),
    CORVANE_METHOD(get_overWidgets))
