#pragma once

#include "Game/GameAssembly.h"
#include "Platform/Corvane/Generics.h"
#include "Platform/Corvane/System/GenericList.h"
#include "ScriptAPI/Objects/GameObject.h"
#include "ScriptAPI/Objects/Object.h"
#include "ScriptAPI/Objects/Transform.h"

class ComponentPoolDefinition : public corvane::Object
{
    CORVANE_CLASS(ComponentPoolDefinition, corvane::Object)
};

// Reusable copies of a prefab's component, made under one parent. A copy handed out by Get stays
// out until Return gives it back; a free copy is inactive. Copies destroyed meanwhile are dropped.
template<class T>
class ComponentPool : public corvane::Object
{
public:
    using CorvaneSelf = ComponentPool;
    using Super = corvane::Object;
    using InstanceList = System::Collections::Generic::List<T*>;
    static const corvane::Class& CorvaneStaticClass();

    // Makes the initial count of free copies at once.
    static ComponentPool* New(int32_t initialCount, KestrumEngine::Transform* parent, T* prefab)
    {
        auto* made = static_cast<ComponentPool*>(corvane::NewObject(CorvaneStaticClass()));
        made->parent = parent;
        made->prefab = prefab;
        made->free = InstanceList::New();
        made->issued = InstanceList::New();
        for (int32_t i = 0; i < initialCount && KestrumEngine::Object::op_Implicit(prefab); ++i)
            made->free->Add(made->MakeFree());
        return made;
    }

    // A free copy, or a new one when none is free, active; null without a prefab.
    T* Get()
    {
        T* instance = nullptr;
        while (instance == nullptr && free->get_Count() > 0)
        {
            T* candidate = free->get_Item(free->get_Count() - 1);
            free->RemoveAt(free->get_Count() - 1);
            if (KestrumEngine::Object::op_Implicit(candidate))
                instance = candidate;
        }
        if (instance == nullptr)
        {
            if (!KestrumEngine::Object::op_Implicit(prefab))
                return nullptr;
            instance = MakeFree();
        }
        issued->Add(instance);
        instance->get_gameObject()->SetActive(true);
        return instance;
    }

    // Takes back a copy this pool handed out: under the parent again, inactive; anything else is
    // left alone.
    void Return(T* instance)
    {
        if (!issued->Remove(instance) || !KestrumEngine::Object::op_Implicit(instance))
            return;
        instance->get_transform()->SetParent(parent, false);
        instance->get_gameObject()->SetActive(false);
        free->Add(instance);
    }

    int32_t get_FreeCount() { return free->get_Count(); }
    int32_t get_IssuedCount() { return issued->get_Count(); }
    // Every copy this pool made that still lives in a list: free or handed out.
    int32_t get_Count() { return free->get_Count() + issued->get_Count(); }

    KestrumEngine::Transform* parent = nullptr;
    T* prefab = nullptr;
    InstanceList* free = nullptr;
    InstanceList* issued = nullptr;

private:
    T* MakeFree()
    {
        T* instance = KestrumEngine::Object::Instantiate(prefab);
        instance->get_gameObject()->SetActive(false);
        instance->get_transform()->SetParent(parent, false);
        return instance;
    }
};

template<class T>
const corvane::Class& ComponentPool<T>::CorvaneStaticClass()
{
    CORVANE_QUIET_OFFSETOF_BEGIN
    static const corvane::Class& klass = corvane::detail::BuildReferenceClass<ComponentPool>(
        &GameAssembly().GetImage(), "", "ComponentPool`1", corvane::kClassPublic,
        CORVANE_DESCRIBE(ComponentPool, CORVANE_FIELD(parent, corvane::kFieldPrivate),
                         CORVANE_FIELD(prefab, corvane::kFieldPrivate), CORVANE_FIELD(free, corvane::kFieldPrivate),
                         CORVANE_FIELD(issued, corvane::kFieldPrivate)),
        corvane::detail::GenericInstanceOf{&corvane::ClassOf<ComponentPoolDefinition>(), {corvane::TypeOf<T>()}});
    CORVANE_QUIET_OFFSETOF_END
    return klass;
}
