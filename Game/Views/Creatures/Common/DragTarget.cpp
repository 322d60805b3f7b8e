/*
 * Turns a stream of finger offsets into a held flag and a pull distance, and tells listeners
 * through static events when a hold begins and ends. OnDrag takes hold once and goes on updating
 * the distance; OnRelease and OnCancel both end in LetGo and differ in the event they raise.
 */
#include "Game/Views/Creatures/Common/DragTarget.h"

#include "Game/Base/GameAssembly.h"
#include "ScriptAPI/Math/Mathf.h"
#include "ScriptAPI/Math/Vector3.h"

void DragTargetEvent::Invoke(DragTarget* target)
{
    void* arguments[] = {target};
    MulticastDelegate::Invoke(arguments);
}

void DragTarget::OnDrag(KestrumEngine::Vector3 offset)
{
    // Stored before the held check, because later drags return there and must still update the
    // pull.
    pullDistance = offset.get_magnitude();
    if (held)
        return;
    held = true;
    if (Grabbed != nullptr)
        Grabbed->Invoke(this);
}

void DragTarget::OnRelease(KestrumEngine::Vector3 offset)
{
    pullDistance = offset.get_magnitude();
    LetGo(Released);
}

void DragTarget::OnCancel()
{
    LetGo(Cancelled);
}

// Also for a touch that ended without dragging: it had grabbed the target when it began.
void DragTarget::LetGo(DragTargetEvent* event)
{
    // The state is cleared before the event goes out, so a listener that asks the target finds it
    // not held and its pull 0.
    held = false;
    pullDistance = 0.0f;
    if (event != nullptr)
        event->Invoke(this);
}

// A range of 0 or less counts every pull as a full one.
float DragTarget::get_PullAmount()
{
    if (!held)
        return 0.0f;
    // With a range of 200, a distance of 50 gives 0.25 and one of 300 is capped at 1.
    return pullRange > 0.0f ? KestrumEngine::Mathf::Saturate(pullDistance / pullRange) : 1.0f;
}

CORVANE_DEFINE_CLASS(DragTargetEvent, GameAssembly, "", "DragTargetEvent",
                     corvane::kClassPublic | corvane::kClassSealed,
                     corvane::AbstractMethod<void(DragTarget*)>("Invoke"))
CORVANE_DEFINE_CLASS(DragTarget, GameAssembly, "", "DragTarget", corvane::kClassPublic,
                     CORVANE_FIELD(pullRange, corvane::kFieldPublic), CORVANE_FIELD(held, corvane::kFieldPrivate),
                     CORVANE_FIELD(pullDistance, corvane::kFieldPrivate),
                     CORVANE_STATIC_FIELD(Grabbed, corvane::kFieldPublic),
                     CORVANE_STATIC_FIELD(Released, corvane::kFieldPublic),
                     CORVANE_STATIC_FIELD(Cancelled, corvane::kFieldPublic), CORVANE_METHOD(OnDrag),
                     CORVANE_METHOD(OnRelease), CORVANE_METHOD(OnCancel), CORVANE_METHOD(get_PullAmount))
