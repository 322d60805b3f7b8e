/*
 * Turns two calls into animator parameters: Pulse fires a trigger, SetHighlight sets a bool that
 * stays until the next call. Both go through ParameterId.
 */
#include "Game/Views/SceneFlow/AnimatedElement.h"

#include "Game/Base/GameAssembly.h"
#include "Platform/Corvane/String.h"
#include "ScriptAPI/Animation/Animator.h"

namespace
{
// Hashes the name on each call; it must match the parameter's name in the animator.
int32_t ParameterId(const char* name)
{
    return KestrumEngine::Animator::StringToHash(corvane::String::New(name));
}
}

void AnimatedElement::Pulse()
{
    if (KestrumEngine::Object::op_Implicit(animator))
        animator->SetTrigger(ParameterId(kPulseTrigger));
}

void AnimatedElement::SetHighlight(bool highlighted)
{
    if (KestrumEngine::Object::op_Implicit(animator))
        animator->SetBool(ParameterId(kHighlightBool), highlighted);
}

CORVANE_DEFINE_CLASS(AnimatedElement, GameAssembly, "", "AnimatedElement", corvane::kClassPublic,
                     CORVANE_FIELD(animator, corvane::kFieldPublic), CORVANE_METHOD(Pulse),
                     CORVANE_METHOD(SetHighlight))
