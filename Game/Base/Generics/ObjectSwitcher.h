#pragma once

#include "Game/Base/GameAssembly.h"
#include "Platform/Corvane/Array.h"
#include "Platform/Corvane/Exceptions.h"
#include "Platform/Corvane/Generics.h"
#include "Platform/Corvane/Handle.h"
#include "Platform/Corvane/System/EqualityComparer.h"
#include "Platform/Corvane/System/GenericList.h"
#include "ScriptAPI/Objects/CorvaneBehaviour.h"
#include "ScriptAPI/Objects/GameObject.h"

#include <type_traits>

class ObjectSwitcherDefinition : public corvane::Object
{
    CORVANE_CLASS(ObjectSwitcherDefinition, corvane::Object)
};
class ObjectSwitchEntryDefinition : public corvane::Object
{
    CORVANE_CLASS(ObjectSwitchEntryDefinition, corvane::Object)
};
class TwoTypeBaseDefinition : public corvane::Object
{
    CORVANE_CLASS(TwoTypeBaseDefinition, corvane::Object)
};

namespace ObjectSwitcherParts
{
using GameObjectArray = corvane::Array<KestrumEngine::GameObject*>;
// The objects met so far, in the order first met, each with its flag.
class SwitchPlan
{
public:
    SwitchPlan();
    // Missing or destroyed objects are skipped; a new object takes the flag, a known one turns on
    // when the flag is set.
    void Note(KestrumEngine::GameObject* object, bool match);
    void Apply();

private:
    corvane::Handle<System::Collections::Generic::List<KestrumEngine::GameObject*>> m_Objects;
    corvane::Handle<System::Collections::Generic::List<bool>> m_Flags;
};
}

// One state of a switcher: its key and the objects shown in it.
template<class T>
class ObjectSwitchEntry final : public corvane::Object
{
public:
    using CorvaneSelf = ObjectSwitchEntry;
    using Super = corvane::Object;
    static const corvane::Class& CorvaneStaticClass();
    static ObjectSwitchEntry* New()
    {
        return static_cast<ObjectSwitchEntry*>(corvane::NewObject(CorvaneStaticClass()));
    }

    T key{};
    ObjectSwitcherParts::GameObjectArray* objects = nullptr;
};

// The base of behaviours that show one group of objects per state: every object listed for an
// entry whose key equals the value is switched on, every other listed object off. An object
// listed by several entries is on when any of them matches.
template<class T>
class ObjectSwitcher : public KestrumEngine::CorvaneBehaviour
{
public:
    using CorvaneSelf = ObjectSwitcher;
    using Super = KestrumEngine::CorvaneBehaviour;
    using Entry = ObjectSwitchEntry<T>;
    static const corvane::Class& CorvaneStaticClass();

    // A missing entries array, entry or key raises the null-reference error (before anything is
    // switched); missing or destroyed objects are skipped.
    static void Apply(T value, corvane::Array<Entry*>* entries)
    {
        ObjectSwitcherParts::SwitchPlan plan;
        for (Entry* entry : corvane::Required(entries))
        {
            Entry& held = corvane::Required(entry);
            if constexpr (std::is_pointer_v<T>)
                corvane::Required(held.key);
            const bool match = System::Collections::Generic::DefaultEquals(held.key, value);
            if (held.objects == nullptr)
                continue;
            for (KestrumEngine::GameObject* object : *held.objects)
                plan.Note(object, match);
        }
        plan.Apply();
    }
};

// A plain class with two type parameters and nothing but its constructor.
template<class TFirst, class TSecond>
class TwoTypeBase : public corvane::Object
{
public:
    using CorvaneSelf = TwoTypeBase;
    using Super = corvane::Object;
    static const corvane::Class& CorvaneStaticClass();
    void Construct() {}
};

template<class T>
const corvane::Class& ObjectSwitchEntry<T>::CorvaneStaticClass()
{
    CORVANE_QUIET_OFFSETOF_BEGIN
    static const corvane::Class& klass = corvane::detail::BuildReferenceClass<ObjectSwitchEntry>(
        &GameAssembly().GetImage(), "", "ObjectSwitchEntry`1", corvane::kClassPublic | corvane::kClassSerializable,
        CORVANE_DESCRIBE(ObjectSwitchEntry, CORVANE_FIELD(key, corvane::kFieldPublic),
                         CORVANE_FIELD(objects, corvane::kFieldPublic)),
        corvane::detail::GenericInstanceOf{&corvane::ClassOf<ObjectSwitchEntryDefinition>(), {corvane::TypeOf<T>()}});
    CORVANE_QUIET_OFFSETOF_END
    return klass;
}

template<class T>
const corvane::Class& ObjectSwitcher<T>::CorvaneStaticClass()
{
    static const corvane::Class& klass = corvane::detail::BuildReferenceClass<ObjectSwitcher>(
        &GameAssembly().GetImage(), "", "ObjectSwitcher`1", corvane::kClassPublic | corvane::kClassAbstract,
        [](corvane::detail::ClassBuilder&) {},
        corvane::detail::GenericInstanceOf{&corvane::ClassOf<ObjectSwitcherDefinition>(), {corvane::TypeOf<T>()}});
    return klass;
}

template<class TFirst, class TSecond>
const corvane::Class& TwoTypeBase<TFirst, TSecond>::CorvaneStaticClass()
{
    static const corvane::Class& klass = corvane::detail::BuildReferenceClass<TwoTypeBase>(
        &GameAssembly().GetImage(), "", "TwoTypeBase`2", corvane::kClassPublic,
        [](corvane::detail::ClassBuilder& builder) {
            builder.Add(corvane::detail::MakeMethod<&TwoTypeBase::Construct>(".ctor"));
        },
        corvane::detail::GenericInstanceOf{&corvane::ClassOf<TwoTypeBaseDefinition>(),
                                           {corvane::TypeOf<TFirst>(), corvane::TypeOf<TSecond>()}});
    return klass;
}
