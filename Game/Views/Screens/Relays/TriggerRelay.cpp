/*
 * Small components with parameterless or one-string methods that pass a call on: TriggerRelay.Fire
 * leads to AnimatorTriggerOnCall.Fire, which sets the animator's trigger, and SelectState leads to
 * the state switcher. Each target must be assigned before its method is called.
 */
#include "Game/Views/Screens/Relays/TriggerRelay.h"

#include "Game/Base/GameAssembly.h"
#include "Game/Views/Screens/Relays/StateSwitcher.h"
#include "Platform/Corvane/Exceptions.h"
#include "Platform/Corvane/String.h"
#include "ScriptAPI/Animation/Animator.h"

void AnimatorTriggerOnCall::Fire()
{
    corvane::Required(animator).SetTrigger(corvane::String::New(kTrigger));
}

void TriggerRelay::Fire()
{
    corvane::Required(triggerTarget).Fire();
}

void TriggerRelay::SelectState(corvane::String* name)
{
    // The name is passed on unchecked, since the switcher itself logs an unknown one.
    corvane::Required(stateSwitcher).SelectByName(name);
}

CORVANE_DEFINE_CLASS(AnimatorTriggerOnCall, GameAssembly, "", "AnimatorTriggerOnCall", corvane::kClassPublic,
                     CORVANE_FIELD(animator, corvane::kFieldPublic), CORVANE_METHOD(Fire))
CORVANE_DEFINE_CLASS(TriggerRelay, GameAssembly, "", "TriggerRelay", corvane::kClassPublic,
                     CORVANE_FIELD(triggerTarget, corvane::kFieldPublic),
                     CORVANE_FIELD(stateSwitcher, corvane::kFieldPublic), CORVANE_METHOD(Fire),
                     CORVANE_METHOD(SelectState))
