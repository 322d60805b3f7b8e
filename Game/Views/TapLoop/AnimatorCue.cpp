/*
 * Plays a fixed state or sets a fixed trigger on one animator, and keeps the latest woken cue in a
 * static pointer for callers elsewhere.
 */
#include "Game/Views/TapLoop/AnimatorCue.h"

#include "Game/Base/GameAssembly.h"
#include "Platform/Corvane/Exceptions.h"
#include "Platform/Corvane/String.h"
#include "ScriptAPI/Animation/Animator.h"

using KestrumEngine::Object;

void AnimatorCue::Awake()
{
    Instance = this;
    if (!Object::op_Implicit(animator))
        animator = GetComponent<KestrumEngine::Animator>();
}

void AnimatorCue::OnDestroy()
{
    // A newer cue may have taken the pointer: when A wakes, then B, destroying A must leave B in
    // place.
    if (Instance == this)
        Instance = nullptr;
}

void AnimatorCue::PlayState()
{
    // Tested through op_Implicit, so a destroyed animator raises just as a null one does.
    if (!Object::op_Implicit(animator))
        corvane::Raise(nullptr);
    animator->Play(corvane::String::New(kStateName));
}

void AnimatorCue::Trigger()
{
    if (!Object::op_Implicit(animator))
        corvane::Raise(nullptr);
    animator->SetTrigger(corvane::String::New(kTriggerName));
}

CORVANE_DEFINE_CLASS(AnimatorCue, GameAssembly, "", "AnimatorCue", corvane::kClassPublic,
                     CORVANE_FIELD(animator, corvane::kFieldPublic),
                     CORVANE_STATIC_FIELD(Instance, corvane::kFieldPrivate), CORVANE_METHOD(Awake),
                     CORVANE_METHOD(OnDestroy), CORVANE_METHOD(PlayState), CORVANE_METHOD(Trigger))
