#pragma once

#include "Platform/Corvane/System/GenericList.h"
#include "ScriptAPI/Objects/CorvaneBehaviour.h"

namespace KestrumEngine
{
class Animator;
class GameObject;
}

// A named group of scene objects shown together.
class VariantGroup : public corvane::Object
{
    CORVANE_CLASS(VariantGroup, corvane::Object)

    corvane::String* name = nullptr;
    corvane::Array<KestrumEngine::GameObject*>* objects = nullptr;
};

// Shows one of its groups of decorations, or none: the group named by selectedName, or one chosen
// at random at start, where showing no group is one more equal choice. Animation events then set
// its animators playing one after the other.
class RandomVariantSelector : public KestrumEngine::CorvaneBehaviour
{
    CORVANE_CLASS(RandomVariantSelector, KestrumEngine::CorvaneBehaviour)

public:
    using GroupList = System::Collections::Generic::List<VariantGroup*>;

    void Start() { Choose(); }
    void Choose();
    // The next animator plays its state; nothing once every animator had its turn, and a missing
    // one only takes its turn.
    void PlayNext();
    int32_t get_AnimatorCount() { return animators != nullptr ? animators->get_Length() : 0; }

    static constexpr char kPlayedState[] = "Play";

    GroupList* groups = nullptr;
    corvane::Array<KestrumEngine::Animator*>* animators = nullptr;
    corvane::String* selectedName = nullptr;
    int32_t nextAnimator = 0;

private:
    // Every object of the group becomes active or inactive; dead objects are skipped.
    static void Show(VariantGroup* group, bool shown);
};
