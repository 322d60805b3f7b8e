#pragma once

#include "Platform/Corvane/DeclarationKit.h"
#include "Platform/Corvane/System/GenericList.h"

namespace KestrumEngine
{
class Component;
class Transform;
}

// Instances of a prefab component kept under a parent for reuse: one handed out is active, one
// given back is inactive and free for the next request.
class ComponentPool : public corvane::Object
{
    CORVANE_CLASS(ComponentPool, corvane::Object)

public:
    using ComponentList = System::Collections::Generic::List<KestrumEngine::Component*>;

    // Makes the initial count of inactive instances under the parent.
    static ComponentPool* New(int32_t initialCount, KestrumEngine::Transform* parent, KestrumEngine::Component* prefab);
    // A free instance, or a new one when none is free, active.
    KestrumEngine::Component* Get();
    // An instance this pool handed out goes back under the parent, inactive; others are ignored.
    void Return(KestrumEngine::Component* instance);
    // The instances handed out and not given back, in the order they were handed out.
    ComponentList* get_Active() { return active; }
    int32_t get_Count() { return active->get_Count() + free->get_Count(); }

    KestrumEngine::Transform* parent = nullptr;
    KestrumEngine::Component* prefab = nullptr;
    ComponentList* free = nullptr;
    ComponentList* active = nullptr;

private:
    KestrumEngine::Component* Make();
};
