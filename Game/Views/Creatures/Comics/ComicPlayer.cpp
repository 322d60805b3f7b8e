/*
 * Steers an animator clip by its speed: 0 at a paused panel, 1 in normal play, fastSpeed after a
 * tap that speeds it up. Prepare resets the state at each enabling, Update turns touches into
 * Resume or SpeedUp as tapMode allows, and the clip's events pause, slow or finish it. Start,
 * finish, pause and resume are announced through static events shared by all players, so a
 * listener has to check which player is passed.
 */
#include "Game/Views/Creatures/Comics/ComicPlayer.h"

#include "Game/Base/GameAssembly.h"
#include "Game/Model/Screens/RenderSettingsSnapshot.h"
#include "Platform/Corvane/String.h"
#include "ScriptAPI/Animation/Animator.h"
#include "ScriptAPI/Coroutines/YieldInstructions.h"
#include "ScriptAPI/Input/Input.h"
#include "ScriptAPI/Input/Touch.h"
#include "ScriptAPI/Objects/GameObject.h"
#include "ScriptAPI/Services/Time.h"

using KestrumEngine::Object;

void ComicPlayerEvent::Invoke(ComicPlayer* player)
{
    void* arguments[] = {player};
    MulticastDelegate::Invoke(arguments);
}

void ComicPlayer::Raise(ComicPlayerEvent* event, ComicPlayer* player)
{
    if (event != nullptr)
        event->Invoke(player);
}

void ComicPlayer::Begin()
{
    if (applyLighting && lighting != nullptr)
        lighting->Apply();
    Raise(Started, this);
}

void ComicPlayer::Prepare()
{
    // An animator assigned beforehand is kept; only without one is the object's own looked up.
    if (!Object::op_Implicit(animator))
        animator = GetComponent<KestrumEngine::Animator>();
    if (Object::op_Implicit(animator))
    {
        if (!animator->get_isInitialized())
            animator->Rebind();
        if (startState != nullptr && startState->get_Length() > 0)
            animator->Play(startState);
    }
    paused = false;
    resumeTimer = 0.0f;
    // Where permission is needed, one given earlier does not outlast a new enabling.
    speedUpAllowed = !speedUpNeedsPermission;
}

void ComicPlayer::Update()
{
    // A tap that continues a paused panel does not also speed it up in the same frame.
    const bool pausedAtFrameStart = paused;
    if (TapsContinue() && paused && resumeOnTap)
    {
        // With a guard of 0.1 and frames of 0.04 seconds the timer goes 0.06, 0.02, -0.02: three
        // frames only count down, and from the fourth a new touch resumes. A touch that begins
        // during the countdown is ignored, not remembered.
        if (resumeTimer > 0.0f)
            resumeTimer -= KestrumEngine::Time::get_deltaTime();
        else if (TouchBeganThisFrame())
            Resume();
    }
    if (TapsSpeedUp(pausedAtFrameStart) && TouchBeganThisFrame())
        SpeedUp();
}

void ComicPlayer::PausePanel()
{
    // Where taps only speed the clip up, the pause is ignored, as no tap could end it.
    if (!TapsContinue() || !Object::op_Implicit(animator))
        return;
    animator->set_speed(0.0f);
    paused = true;
    resumeTimer = resumeGuard;
    // Raised after the state is set, so a listener that asks get_Paused gets the new answer.
    // Resume keeps the same order.
    Raise(Paused, this);
}

void ComicPlayer::NormalSpeed()
{
    if ((tapMode == kTapsSpeedUp || tapMode == kTapsContinueAndSpeedUp) && Object::op_Implicit(animator))
        animator->set_speed(1.0f);
}

void ComicPlayer::Finish()
{
    // Announced before any removal, while the player passed to the listeners still exists.
    Raise(Finished, this);
    if (!destroyOnFinish)
        return;
    // The delay runs as a coroutine, and OnDisable stops all of them: a player disabled while it
    // waits is not destroyed by this call.
    if (destroyDelay > 0.0f)
        StartCoroutine(DestroyLater());
    else
        Object::Destroy(get_gameObject());
}

corvane::Enumerator ComicPlayer::DestroyLater()
{
    co_yield KestrumEngine::WaitForSeconds::New(destroyDelay);
    Object::Destroy(get_gameObject());
}

void ComicPlayer::Resume()
{
    if (!TapsContinue() || !Object::op_Implicit(animator))
        return;
    animator->set_speed(1.0f);
    paused = false;
    Raise(Resumed, this);
}

void ComicPlayer::SpeedUp()
{
    // Tested again with the present state, for callers other than Update. In the combined mode a
    // paused panel must not get a speed here, or the clip would move while paused is still true.
    if (!TapsSpeedUp(paused) || !Object::op_Implicit(animator))
        return;
    // The second test covers a permission requirement switched off after Prepare had already
    // cleared speedUpAllowed.
    if (speedUpAllowed || !speedUpNeedsPermission)
        animator->set_speed(fastSpeed);
}

bool ComicPlayer::TouchBeganThisFrame()
{
    const int32_t count = KestrumEngine::Input::get_touchCount();
    for (int32_t i = 0; i < count; ++i)
        if (KestrumEngine::Input::GetTouch(i).phase == 0)
            return true;
    return false;
}

bool ComicPlayer::AnyTouch()
{
    return KestrumEngine::Input::get_touchCount() > 0;
}

CORVANE_DEFINE_CLASS(ComicPlayerEvent, GameAssembly, "", "ComicPlayerEvent",
                     corvane::kClassPublic | corvane::kClassSealed,
                     corvane::AbstractMethod<void(ComicPlayer*)>("Invoke"))
CORVANE_DEFINE_CLASS(
    ComicPlayer, GameAssembly, "", "ComicPlayer", corvane::kClassPublic, CORVANE_FIELD(animator, corvane::kFieldPublic),
    CORVANE_FIELD(destroyOnFinish, corvane::kFieldPublic), CORVANE_FIELD(destroyDelay, corvane::kFieldPublic),
    CORVANE_FIELD(resumeOnTap, corvane::kFieldPublic), CORVANE_FIELD(resumeGuard, corvane::kFieldPublic),
    CORVANE_FIELD(startState, corvane::kFieldPublic), CORVANE_FIELD(fastSpeed, corvane::kFieldPublic),
    CORVANE_FIELD(speedUpNeedsPermission, corvane::kFieldPublic), CORVANE_FIELD(tapMode, corvane::kFieldPublic),
    CORVANE_FIELD(applyLighting, corvane::kFieldPublic), CORVANE_FIELD(lighting, corvane::kFieldPublic),
    CORVANE_FIELD(paused, corvane::kFieldPrivate), CORVANE_FIELD(resumeTimer, corvane::kFieldPrivate),
    CORVANE_FIELD(speedUpAllowed, corvane::kFieldPrivate), CORVANE_STATIC_FIELD(Started, corvane::kFieldPublic),
    CORVANE_STATIC_FIELD(Finished, corvane::kFieldPublic), CORVANE_STATIC_FIELD(Paused, corvane::kFieldPublic),
    CORVANE_STATIC_FIELD(Resumed, corvane::kFieldPublic), CORVANE_METHOD(Start), CORVANE_METHOD(OnEnable),
    CORVANE_METHOD(OnDisable), CORVANE_METHOD(Update), CORVANE_METHOD(PausePanel), CORVANE_METHOD(NormalSpeed),
    CORVANE_METHOD(AllowSpeedUp), CORVANE_METHOD(ResetSpeedUp), CORVANE_METHOD(Finish), CORVANE_METHOD(Resume),
    CORVANE_METHOD(SpeedUp), CORVANE_METHOD(get_Paused))
