/*
 * Splits one animation event with two numbers into a call to each listener, the first number to
 * the first and the second to the second, then sets a trigger on the animator.
 */
#include "Game/Views/Scenes/Views/AnimationRelay.h"

#include "Game/Base/GameAssembly.h"
#include "Platform/Corvane/Exceptions.h"
#include "Platform/Corvane/String.h"
#include "ScriptAPI/Animation/Animator.h"

void AnimationRelayed::Invoke(int32_t value)
{
    // The array holds the address of the by-value parameter, so it is valid only until this call
    // returns.
    void* arguments[] = {&value};
    MulticastDelegate::Invoke(arguments);
}

void AnimationRelay::Relay(int32_t a, int32_t b)
{
    if (first != nullptr)
        first->Invoke(a);
    if (second != nullptr)
        second->Invoke(b);
    corvane::Required(animator).SetTrigger(corvane::String::New(kTrigger));
}

CORVANE_DEFINE_CLASS(AnimationRelayed, GameAssembly, "", "AnimationRelayed",
                     corvane::kClassPublic | corvane::kClassSealed, corvane::AbstractMethod<void(int32_t)>("Invoke"))
CORVANE_DEFINE_CLASS(AnimationRelay, GameAssembly, "", "AnimationRelay", corvane::kClassPublic,
                     CORVANE_FIELD(animator, corvane::kFieldPublic), CORVANE_FIELD(first, corvane::kFieldPublic),
                     CORVANE_FIELD(second, corvane::kFieldPublic), CORVANE_METHOD(Relay))
