#pragma once

#include "Game/Base/GameAssembly.h"
#include "Platform/Corvane/Exceptions.h"
#include "Platform/Corvane/Generics.h"
#include "Platform/Corvane/System/GenericList.h"
#include "ScriptAPI/Objects/GameObject.h"
#include "ScriptAPI/Objects/Object.h"
#include "ScriptAPI/Objects/Transform.h"

class ComponentPoolDefinition : public corvane::Object
{
    CORVANE_CLASS(ComponentPoolDefinition, corvane::Object)
};

namespace ComponentPoolParts
{
// The root game object holding the free instances of a pool given no parent.
inline constexpr char kRootName[] = "Component Pool";
// A bare instance made for a pool without a prefab.
inline constexpr char kInstanceName[] = "Pooled Instance";
// Logs that the copy of the prefab's game object has no component of the pool's type.
void LogPrefabWithoutComponent(KestrumEngine::GameObject* prefab, const corvane::Class& wanted);
}

// Reusable instances of one component type under one parent: copies of a prefab, or bare game
// objects with a T added when there is none. A free instance is inactive under the parent; Take
// hands one out active, Release takes it back. Free instances destroyed meanwhile are dropped.
template<class T>
class ComponentPool : public corvane::Object
{
public:
    using CorvaneSelf = ComponentPool;
    using Super = corvane::Object;
    using InstanceList = System::Collections::Generic::List<T*>;
    static const corvane::Class& CorvaneStaticClass();

    static ComponentPool* New() { return New(10, nullptr, nullptr); }
    static ComponentPool* New(int32_t count, KestrumEngine::Transform* parent, T* prefab)
    {
        auto* made = static_cast<ComponentPool*>(corvane::NewObject(CorvaneStaticClass()));
        made->Initialize(count, parent, prefab);
        return made;
    }

    // The handed-out instances themselves, not a copy.
    InstanceList* InUse() { return issued; }

    // A negative count is none; a missing (or destroyed) parent is a new root game object.
    void Initialize(int32_t count, KestrumEngine::Transform* newParent, T* newPrefab)
    {
        count = count < 0 ? 0 : count;
        parent = newParent;
        prefab = newPrefab;
        if (KestrumEngine::Object::op_Equality(parent, nullptr))
            parent =
                KestrumEngine::GameObject::New(corvane::String::New(ComponentPoolParts::kRootName))->get_transform();
        issued = InstanceList::New();
        free = InstanceList::New(count);
        for (int32_t i = 0; i < count; ++i)
            Grow();
    }

    // One more free instance; a prefab that yields no T raises the null-reference exception
    // here, after CreateInstance logged which prefab it was.
    T* Grow()
    {
        T* instance = CreateInstance();
        corvane::Required(instance).get_gameObject()->SetActive(false);
        corvane::Required(free).Add(instance);
        return instance;
    }

    // A new instance under the parent, still active.
    T* CreateInstance()
    {
        if (KestrumEngine::Object::op_Equality(prefab, nullptr))
        {
            auto* made = KestrumEngine::GameObject::New(corvane::String::New(ComponentPoolParts::kInstanceName));
            made->get_transform()->SetParent(parent, false);
            return made->AddComponent<T>();
        }
        KestrumEngine::GameObject* original = prefab->get_gameObject();
        auto* copy = KestrumEngine::Object::Instantiate(original);
        copy->get_transform()->SetParent(parent, false);
        T* instance = copy->template GetComponent<T>();
        if (KestrumEngine::Object::op_Equality(instance, nullptr))
        {
            ComponentPoolParts::LogPrefabWithoutComponent(original, corvane::ClassOf<T>());
            return nullptr;
        }
        return instance;
    }

    // A free instance, grown when none is left, active and listed in use.
    T* Take()
    {
        T* instance = nullptr;
        while (instance == nullptr)
        {
            if (corvane::Required(free).get_Count() <= 0)
                Grow();
            T* candidate = free->get_Item(free->get_Count() - 1);
            free->RemoveAt(free->get_Count() - 1);
            if (KestrumEngine::Object::op_Implicit(candidate))
                instance = candidate;
        }
        corvane::Required(issued).Add(instance);
        instance->get_gameObject()->SetActive(true);
        return instance;
    }

    // Takes back an instance this pool handed out: under the parent again, inactive, free. An
    // instance not in use (never taken, released already) is left alone; a destroyed one only
    // leaves the in-use list.
    void Release(T* instance)
    {
        // A destroyed instance is left where it is: the holders skip the dead ones they walk.
        if (!KestrumEngine::Object::op_Implicit(instance) || !corvane::Required(issued).Remove(instance))
            return;
        instance->get_transform()->SetParent(parent, false);
        instance->get_gameObject()->SetActive(false);
        free->Add(instance);
    }

    int32_t get_FreeCount() { return free->get_Count(); }
    int32_t get_IssuedCount() { return issued->get_Count(); }
    // Every instance this pool made that still lives in a list: free or handed out.
    int32_t get_Count() { return free->get_Count() + issued->get_Count(); }

    KestrumEngine::Transform* parent = nullptr;
    T* prefab = nullptr;
    InstanceList* free = nullptr;
    InstanceList* issued = nullptr;
};

template<class T>
const corvane::Class& ComponentPool<T>::CorvaneStaticClass()
{
    CORVANE_QUIET_OFFSETOF_BEGIN
    static const corvane::Class& klass = corvane::detail::BuildReferenceClass<ComponentPool>(
        &GameAssembly().GetImage(), "", "ComponentPool`1", corvane::kClassPublic,
        CORVANE_DESCRIBE(ComponentPool, CORVANE_FIELD(parent, corvane::kFieldPrivate),
                         CORVANE_FIELD(prefab, corvane::kFieldPrivate), CORVANE_FIELD(free, corvane::kFieldPrivate),
                         CORVANE_FIELD(issued, corvane::kFieldPrivate), CORVANE_METHOD(InUse),
                         CORVANE_METHOD(Initialize), CORVANE_METHOD(Grow), CORVANE_METHOD(CreateInstance),
                         CORVANE_METHOD(Take), CORVANE_METHOD(Release)),
        corvane::detail::GenericInstanceOf{&corvane::ClassOf<ComponentPoolDefinition>(), {corvane::TypeOf<T>()}});
    CORVANE_QUIET_OFFSETOF_END
    return klass;
}
