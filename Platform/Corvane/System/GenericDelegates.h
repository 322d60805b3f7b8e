#pragma once

#include "Platform/Corvane/System/Delegate.h"

#include <cstring>
#include <type_traits>

namespace System
{
class PredicateDefinition : public MulticastDelegate
{
    CORVANE_CLASS(PredicateDefinition, MulticastDelegate)
};
class ComparisonDefinition : public MulticastDelegate
{
    CORVANE_CLASS(ComparisonDefinition, MulticastDelegate)
};
class Action1Definition : public MulticastDelegate
{
    CORVANE_CLASS(Action1Definition, MulticastDelegate)
};
class Action2Definition : public MulticastDelegate
{
    CORVANE_CLASS(Action2Definition, MulticastDelegate)
};

namespace detail
{
// How the runtime takes one argument: a reference itself, a value by its address.
template<class T>
void* InvokeArgument(T& value)
{
    if constexpr (std::is_pointer_v<T>)
        return value;
    else
        return &value;
}

// Runs the delegate with its result in a slot, never boxed; the type's default when the delegate
// returned nothing.
template<class R>
R InvokeForResult(MulticastDelegate& delegate, void** arguments)
{
    corvane::ResultSlot slot{};
    delegate.InvokeInto(arguments, slot.bytes);
    R result;
    memcpy(&result, slot.bytes, sizeof(R));
    return result;
}

template<class Delegate, class Definition, class Signature>
const corvane::Class& GenericDelegateClass(const char* name, std::vector<corvane::TypeReference> arguments)
{
    static const corvane::Class& klass = corvane::detail::BuildReferenceClass<Delegate>(
        &corvane::CoreLibrary().GetImage(), "System", name, corvane::kClassPublic | corvane::kClassSealed,
        [](corvane::detail::ClassBuilder& builder) { builder.Add(corvane::AbstractMethod<Signature>("Invoke")); },
        corvane::detail::GenericInstanceOf{&corvane::ClassOf<Definition>(), std::move(arguments)});
    return klass;
}
}

// System.Predicate`1: a test of one value.
template<class T>
class Predicate final : public MulticastDelegate
{
public:
    using CorvaneSelf = Predicate<T>;
    using Super = MulticastDelegate;
    static const corvane::Class& CorvaneStaticClass()
    {
        return detail::GenericDelegateClass<Predicate, PredicateDefinition, bool(T)>("Predicate`1",
                                                                                     {corvane::TypeOf<T>()});
    }

    // Runs the delegate's methods in order; the last one's answer counts.
    bool Invoke(T value)
    {
        void* arguments[] = {detail::InvokeArgument(value)};
        return detail::InvokeForResult<bool>(*this, arguments);
    }
};

// System.Comparison`1: an ordering of two values (negative, zero or positive).
template<class T>
class Comparison final : public MulticastDelegate
{
public:
    using CorvaneSelf = Comparison<T>;
    using Super = MulticastDelegate;
    static const corvane::Class& CorvaneStaticClass()
    {
        return detail::GenericDelegateClass<Comparison, ComparisonDefinition, int32_t(T, T)>("Comparison`1",
                                                                                             {corvane::TypeOf<T>()});
    }

    int32_t Invoke(T first, T second)
    {
        void* arguments[] = {detail::InvokeArgument(first), detail::InvokeArgument(second)};
        return detail::InvokeForResult<int32_t>(*this, arguments);
    }
};

// System.Action`1: a call with one argument and no result.
template<class T>
class Action1 final : public MulticastDelegate
{
public:
    using CorvaneSelf = Action1<T>;
    using Super = MulticastDelegate;
    static const corvane::Class& CorvaneStaticClass()
    {
        return detail::GenericDelegateClass<Action1, Action1Definition, void(T)>("Action`1", {corvane::TypeOf<T>()});
    }

    // Runs the delegate's methods in order; what one raises passes to the caller.
    void Invoke(T value)
    {
        void* arguments[] = {detail::InvokeArgument(value)};
        MulticastDelegate::InvokeInto(arguments, nullptr);
    }
};

// System.Action`2: a call with two arguments and no result.
template<class T1, class T2>
class Action2 final : public MulticastDelegate
{
public:
    using CorvaneSelf = Action2<T1, T2>;
    using Super = MulticastDelegate;
    static const corvane::Class& CorvaneStaticClass()
    {
        return detail::GenericDelegateClass<Action2, Action2Definition, void(T1, T2)>(
            "Action`2", {corvane::TypeOf<T1>(), corvane::TypeOf<T2>()});
    }

    // Runs the delegate's methods in order; what one raises passes to the caller.
    void Invoke(T1 first, T2 second)
    {
        void* arguments[] = {detail::InvokeArgument(first), detail::InvokeArgument(second)};
        MulticastDelegate::InvokeInto(arguments, nullptr);
    }
};
}
