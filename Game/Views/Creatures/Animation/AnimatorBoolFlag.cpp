/*
 * Writes a bool to an animator parameter, whose name falls back to a default when none is given.
 */
#include "Game/Views/Creatures/Animation/AnimatorBoolFlag.h"

#include "Game/Base/GameAssembly.h"
#include "Platform/Corvane/String.h"
#include "ScriptAPI/Animation/Animator.h"

corvane::String* AnimatorBoolFlag::ParameterName()
{
    // Null and empty both count as unset. The default is stored in the field, so later calls
    // return it without making another string.
    if (parameter == nullptr || parameter->get_Length() == 0)
        parameter = corvane::String::New(kDefaultParameter);
    return parameter;
}

void AnimatorBoolFlag::Set(bool flag)
{
    if (!KestrumEngine::Object::op_Implicit(animator) || !animator->get_isInitialized())
        return;
    animator->SetBool(ParameterName(), flag);
}

CORVANE_DEFINE_CLASS(AnimatorBoolFlag, GameAssembly, "", "AnimatorBoolFlag", corvane::kClassPublic,
                     CORVANE_FIELD(animator, corvane::kFieldPublic), CORVANE_FIELD(parameter, corvane::kFieldPublic),
                     CORVANE_METHOD(Set))
