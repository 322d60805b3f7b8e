/*
 * Passes a bool on to one fixed animator parameter: the missing animator is ruled out first, then
 * an uninitialized one is bound, and only then is the value written.
 */
#include "Game/Views/Stats/AnimatorFlag.h"

#include "Game/Base/GameAssembly.h"
#include "Platform/Corvane/Exceptions.h"
#include "Platform/Corvane/String.h"
#include "ScriptAPI/Animation/Animator.h"

void AnimatorFlag::SetFlag(bool value)
{
    KestrumEngine::Animator& target = corvane::Required(animator);
    if (!target.get_isInitialized())
        target.Rebind();
    target.SetBool(corvane::String::New(kParameter), value);
}

CORVANE_DEFINE_CLASS(AnimatorFlag, GameAssembly, "", "AnimatorFlag", corvane::kClassPublic,
                     CORVANE_FIELD(animator, corvane::kFieldPublic), CORVANE_METHOD(SetFlag))
