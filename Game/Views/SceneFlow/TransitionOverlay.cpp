/*
 * Covers the screen for a change of scene or mode and tells the caller when the cover is complete.
 * Show sets up the one kept instance and starts the entry animation, and either that animation's
 * event or a timed coroutine then leads to OnCovered. OnCovered holds the animation if asked,
 * blocks input and runs the callback, and Finish undoes the hold and the block. The pending flag
 * and the show count tie a covered point to the latest Show.
 */
#include "Game/Views/SceneFlow/TransitionOverlay.h"

#include "Game/Base/GameAssembly.h"
#include "Platform/Corvane/IteratorBlock.h"
#include "Platform/Corvane/String.h"
#include "ScriptAPI/Animation/Animator.h"
#include "ScriptAPI/Coroutines/YieldInstructions.h"
#include "ScriptAPI/Objects/GameObject.h"

void TransitionCovered::Invoke(TransitionOverlay* overlay)
{
    void* arguments[] = {overlay};
    MulticastDelegate::Invoke(arguments);
}

TransitionOverlay* TransitionOverlay::Show(bool kind, bool holdCovered, TransitionCovered* callback)
{
    if (!KestrumEngine::Object::op_Implicit(s_Instance))
    {
        if (!KestrumEngine::Object::op_Implicit(s_Prefab))
            return nullptr;
        // Stored before the check, so a failed copy leaves no living instance and the next Show
        // tries again.
        s_Instance = KestrumEngine::Object::Instantiate(s_Prefab);
        if (!KestrumEngine::Object::op_Implicit(s_Instance))
            return nullptr;
        // The overlay has to outlive the scene change it covers; otherwise it would go with the
        // old scene while a covered point or a Finish is still due.
        KestrumEngine::Object::DontDestroyOnLoad(s_Instance->get_gameObject());
    }
    TransitionOverlay* overlay = s_Instance;
    // These fields are set before the wait starts, because with a cover time of zero the coroutine
    // reaches OnCovered without yielding. A Show made before the covered point replaces the
    // earlier callback, which is then not called.
    overlay->callback = callback;
    overlay->holdCovered = holdCovered;
    overlay->playedState = corvane::String::New(kind ? kFirstStateName : kSecondStateName);
    overlay->coverPending = true;
    ++overlay->showCount;
    KestrumEngine::Animator* animator = overlay->GetComponent<KestrumEngine::Animator>();
    const bool animated = KestrumEngine::Object::op_Implicit(animator);
    if (animated)
        animator->Play(overlay->playedState);
    // A controller's entry animations mark the covered point with an event calling OnCovered;
    // without one, the cover time stands for it.
    if (!animated || !KestrumEngine::Object::op_Implicit(animator->get_runtimeAnimatorController()))
        overlay->StartCoroutine(overlay->CoverAfterDelay(overlay->showCount));
    return overlay;
}

// Two Shows in quick succession start waits with counts 1 and 2; when the first wait ends, 1 no
// longer equals 2 and it does nothing. A cover time of zero or less skips the yield and goes
// straight to the check.
corvane::Enumerator TransitionOverlay::CoverAfterDelay(int32_t show)
{
    if (coverSeconds > 0.0f)
        co_yield KestrumEngine::WaitForSeconds::New(coverSeconds);
    // A later Show started its own wait; only the latest reaches the covered point.
    if (show == showCount)
        OnCovered();
}

void TransitionOverlay::OnCovered()
{
    // The animation passing its covered point again, without a Show, changes nothing.
    if (!coverPending)
        return;
    coverPending = false;
    held = holdCovered;
    if (held)
        SetAnimatorSpeed(0.0f);
    if (KestrumEngine::Object::op_Implicit(blockingObject) && !blockingObject->get_activeSelf())
    {
        // Remembered only when the object was inactive, so Finish leaves alone a blocker that
        // something else had switched on. A second Show before Finish finds it active and keeps
        // the flag set.
        blockingObject->SetActive(true);
        blockingChanged = true;
    }
    // The field is emptied before the call, so a callback that calls Show again does not lose its
    // new callback. Hold and block are already in place, so the callback may also call Finish
    // directly.
    TransitionCovered* pending = callback;
    callback = nullptr;
    if (pending != nullptr)
        pending->Invoke(this);
}

void TransitionOverlay::Finish()
{
    held = false;
    SetAnimatorSpeed(1.0f);
    if (blockingChanged && KestrumEngine::Object::op_Implicit(blockingObject))
        blockingObject->SetActive(false);
    blockingChanged = false;
}

void TransitionOverlay::SetAnimatorSpeed(float speed)
{
    // An overlay without an animator skips the speed change, but OnCovered still marks it as held.
    KestrumEngine::Animator* animator = GetComponent<KestrumEngine::Animator>();
    if (KestrumEngine::Object::op_Implicit(animator))
        animator->set_speed(speed);
}

CORVANE_DEFINE_CLASS(TransitionCovered, GameAssembly, "", "TransitionCovered",
                     corvane::kClassPublic | corvane::kClassSealed,
                     corvane::AbstractMethod<void(TransitionOverlay*)>("Invoke"))
CORVANE_DEFINE_CLASS(
    TransitionOverlay, GameAssembly, "", "TransitionOverlay", corvane::kClassPublic,
    CORVANE_FIELD(blockingObject, corvane::kFieldPublic), CORVANE_FIELD(coverSeconds, corvane::kFieldPublic),
    CORVANE_FIELD(callback, corvane::kFieldPrivate), CORVANE_FIELD(holdCovered, corvane::kFieldPrivate),
    CORVANE_FIELD(playedState, corvane::kFieldPrivate), CORVANE_FIELD(held, corvane::kFieldPrivate),
    CORVANE_FIELD(blockingChanged, corvane::kFieldPrivate), CORVANE_FIELD(showCount, corvane::kFieldPrivate),
    CORVANE_FIELD(coverPending, corvane::kFieldPrivate), CORVANE_STATIC_FIELD(s_Prefab, corvane::kFieldPrivate),
    CORVANE_STATIC_FIELD(s_Instance, corvane::kFieldPrivate), CORVANE_METHOD(Show), CORVANE_METHOD(Finish),
    CORVANE_METHOD(OnCovered))
