#pragma once

#include "Platform/Corvane/System/GenericList.h"
#include "ScriptAPI/Objects/CorvaneBehaviour.h"

namespace KestrumEngine
{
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
// at random at start, where showing no group is one more equal choice.
class RandomVariantSelector : public KestrumEngine::CorvaneBehaviour
{
    CORVANE_CLASS(RandomVariantSelector, KestrumEngine::CorvaneBehaviour)

public:
    using GroupList = System::Collections::Generic::List<VariantGroup*>;

    void Start() { Choose(); }
    void Choose();

    GroupList* groups = nullptr;
    corvane::String* selectedName = nullptr;
    int32_t nextAnimator = 0;

private:
    // Every object of the group becomes active or inactive; dead objects are skipped.
    static void Show(VariantGroup* group, bool shown);
};
