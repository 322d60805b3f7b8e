#pragma once

#include "Game/Base/GameAssembly.h"
#include "Platform/Corvane/Array.h"
#include "Platform/Corvane/Exceptions.h"
#include "Platform/Corvane/Generics.h"
#include "Platform/Corvane/System/ArrayMethods.h"
#include "Platform/Corvane/System/EqualityComparer.h"
#include "Platform/Corvane/System/GenericDelegates.h"
#include "ScriptAPI/Objects/CorvaneBehaviour.h"
#include "ScriptAPI/Objects/GameObject.h"
#include "ScriptAPI/Objects/Object.h"

#include <type_traits>

class StateGateClosureDefinition : public corvane::Object
{
    CORVANE_CLASS(StateGateClosureDefinition, corvane::Object)
};
class StateGateEntryDefinition : public corvane::Object
{
    CORVANE_CLASS(StateGateEntryDefinition, corvane::Object)
};

namespace StateGateParts
{
const corvane::Method& TestMethodOf(const corvane::Class& closureClass);
}

// One gated target: shown exactly when the current first value is among firstValues and the
// current second value among secondValues.
template<class TFirst, class TSecond>
class StateGateEntry final : public corvane::Object
{
public:
    using CorvaneSelf = StateGateEntry;
    using Super = corvane::Object;
    static const corvane::Class& CorvaneStaticClass();
    static StateGateEntry* New() { return static_cast<StateGateEntry*>(corvane::NewObject(CorvaneStaticClass())); }

    corvane::Array<TFirst>* firstValues = nullptr;
    corvane::Array<TSecond>* secondValues = nullptr;
    KestrumEngine::GameObject* target = nullptr;
};

// A gameplay component that shows objects only in chosen game states.
class StateGatedActivator : public KestrumEngine::CorvaneBehaviour
{
    CORVANE_CLASS(StateGatedActivator, KestrumEngine::CorvaneBehaviour)

public:
    // The captured value of an equality predicate.
    template<class T>
    class EqualsClosure final : public corvane::Object
    {
    public:
        using CorvaneSelf = EqualsClosure;
        using Super = corvane::Object;
        static const corvane::Class& CorvaneStaticClass();
        // The element's own equality with the captured value; a null element of a reference type
        // raises the null-reference error.
        bool Test(T element)
        {
            if constexpr (std::is_pointer_v<T>)
                corvane::Required(element);
            return System::Collections::Generic::DefaultEquals(element, value);
        }
        T value{};
    };

    template<class T>
    System::Predicate<T>* EqualsPredicate(T value)
    {
        auto* closure = static_cast<EqualsClosure<T>*>(corvane::NewObject(EqualsClosure<T>::CorvaneStaticClass()));
        closure->value = value;
        return static_cast<System::Predicate<T>*>(
            System::MulticastDelegate::New(corvane::ClassOf<System::Predicate<T>>(), closure,
                                           StateGateParts::TestMethodOf(EqualsClosure<T>::CorvaneStaticClass())));
    }
    // Whether the array holds the value (find-all over it, non-empty); a null array raises the
    // argument failure.
    template<class T>
    bool ContainsValue(corvane::Array<T>* values, T value)
    {
        return System::Arrays::FindAll(values, EqualsPredicate(value))->get_Length() > 0;
    }

    // Sets each entry's target active exactly when both current values are among its values; both
    // tests are made every time. Missing targets are skipped.
    template<class TFirst, class TSecond>
    void RefreshWith(corvane::Array<StateGateEntry<TFirst, TSecond>*>* entries, TFirst first, TSecond second)
    {
        for (StateGateEntry<TFirst, TSecond>* entry : corvane::Required(entries))
        {
            StateGateEntry<TFirst, TSecond>& held = corvane::Required(entry);
            const bool firstMatches = ContainsValue(held.firstValues, first);
            const bool secondMatches = ContainsValue(held.secondValues, second);
            if (KestrumEngine::Object::op_Implicit(held.target))
                held.target->SetActive(firstMatches && secondMatches);
        }
    }
};

template<class T>
const corvane::Class& StateGatedActivator::EqualsClosure<T>::CorvaneStaticClass()
{
    CORVANE_QUIET_OFFSETOF_BEGIN
    static const corvane::Class& klass = corvane::detail::BuildReferenceClass<EqualsClosure>(
        &GameAssembly().GetImage(), "", "StateGatedActivator/EqualsClosure`1",
        corvane::kClassNotPublic | corvane::kClassSealed,
        CORVANE_DESCRIBE(EqualsClosure, CORVANE_FIELD(value, corvane::kFieldPublic), CORVANE_METHOD(Test)),
        corvane::detail::GenericInstanceOf{&corvane::ClassOf<StateGateClosureDefinition>(), {corvane::TypeOf<T>()}});
    CORVANE_QUIET_OFFSETOF_END
    return klass;
}

template<class TFirst, class TSecond>
const corvane::Class& StateGateEntry<TFirst, TSecond>::CorvaneStaticClass()
{
    CORVANE_QUIET_OFFSETOF_BEGIN
    static const corvane::Class& klass = corvane::detail::BuildReferenceClass<StateGateEntry>(
        &GameAssembly().GetImage(), "", "StateGateEntry`2", corvane::kClassPublic | corvane::kClassSerializable,
        CORVANE_DESCRIBE(StateGateEntry, CORVANE_FIELD(firstValues, corvane::kFieldPublic),
                         CORVANE_FIELD(secondValues, corvane::kFieldPublic),
                         CORVANE_FIELD(target, corvane::kFieldPublic)),
        corvane::detail::GenericInstanceOf{&corvane::ClassOf<StateGateEntryDefinition>(),
                                           {corvane::TypeOf<TFirst>(), corvane::TypeOf<TSecond>()}});
    CORVANE_QUIET_OFFSETOF_END
    return klass;
}
