/*
 * Switches groups of objects on or off so that the chosen one shows, then hands out animators one
 * call at a time. Choose visits all groups, hiding as well as showing, and rewinds the animator
 * index that PlayNext moves forward.
 */
#include "Game/Views/Scenes/Views/RandomVariantSelector.h"

#include "Game/Base/GameAssembly.h"
#include "Platform/Corvane/String.h"
#include "ScriptAPI/Animation/Animator.h"
#include "ScriptAPI/Objects/GameObject.h"
#include "ScriptAPI/Services/Random.h"

void RandomVariantSelector::Show(VariantGroup* group, bool shown)
{
    if (group == nullptr || group->objects == nullptr)
        return;
    for (KestrumEngine::GameObject* object : *group->objects)
        if (KestrumEngine::Object::op_Implicit(object))
            object->SetActive(shown);
}

void RandomVariantSelector::Choose()
{
    const int32_t count = groups != nullptr ? groups->get_Count() : 0;
    if (!corvane::String::IsNullOrEmpty(selectedName))
    {
        for (int32_t i = 0; i < count; ++i)
        {
            VariantGroup* group = groups->get_Item(i);
            // Groups that don't match are hidden in the same pass. Two groups of the same name
            // both show, and a name that matches none hides them all.
            Show(group, group != nullptr && corvane::String::op_Equality(group->name, selectedName));
        }
    }
    else
    {
        // One more choice than there are groups: showing none.
        const int32_t chosen = KestrumEngine::Random::Range(0, count + 1);
        // With 3 groups chosen is 0 to 3; 3 equals no index, so every group is hidden.
        for (int32_t i = 0; i < count; ++i)
            Show(groups->get_Item(i), i == chosen);
    }
    nextAnimator = 0;
}

void RandomVariantSelector::PlayNext()
{
    // A missing array counts as length 0, so it ends here before being indexed.
    if (nextAnimator >= get_AnimatorCount())
        return;
    KestrumEngine::Animator* animator = (*animators)[nextAnimator];
    if (KestrumEngine::Object::op_Implicit(animator))
        animator->Play(corvane::String::New(kPlayedState));
    // Moves on for a dead animator too, otherwise it would block those after it.
    ++nextAnimator;
}

CORVANE_DEFINE_CLASS(VariantGroup, GameAssembly, "", "VariantGroup",
                     corvane::kClassPublic | corvane::kClassSerializable, CORVANE_FIELD(name, corvane::kFieldPublic),
                     CORVANE_FIELD(objects, corvane::kFieldPublic))
CORVANE_DEFINE_CLASS(RandomVariantSelector, GameAssembly, "", "RandomVariantSelector", corvane::kClassPublic,
                     CORVANE_FIELD(groups, corvane::kFieldPublic), CORVANE_FIELD(animators, corvane::kFieldPublic),
                     CORVANE_FIELD(selectedName, corvane::kFieldPublic),
                     CORVANE_FIELD(nextAnimator, corvane::kFieldPrivate), CORVANE_METHOD(Start), CORVANE_METHOD(Choose),
                     CORVANE_METHOD(PlayNext), CORVANE_METHOD(get_AnimatorCount))
