/*
 * Makes delegates at run time from a delegate type and either a method name or a method info. The
 * delegate type is checked first, so a bad type raises before the other arguments are looked at.
 * Fits then compares the method with the signature of the type's Invoke, and New builds the
 * delegate. The search by name passes over candidates that do not fit and raises when none is
 * left, while a method info gets a single check.
 */
#include "Platform/Corvane/Exceptions.h"
#include "Platform/Corvane/MemberLookup.h"
#include "Platform/Corvane/System/Delegate.h"
#include "Platform/Corvane/System/Reflection.h"
#include "Platform/Corvane/System/TypeObject.h"

#include <cstring>
#include <string>

// Delegates made by reflection: over a method found by name on a target, or over a method info,
// when the method's signature fits the delegate type's.

namespace System
{
namespace
{
using corvane::Class;
using corvane::Method;

// The delegate type's Invoke, which says its signature; null when the type declares none.
const Method* SignatureOf(const Class& delegateClass)
{
    // The walk stops before MulticastDelegate, so an Invoke found on that base or above it is
    // never taken for the signature.
    for (const Class* walk = &delegateClass; walk != nullptr && walk != &corvane::ClassOf<MulticastDelegate>();
         walk = walk->GetParent())
    {
        if (const Method* invoke = walk->FindMethod("Invoke", -1))
            return invoke;
    }
    return nullptr;
}

// A value of the delegate's type can be passed where the method expects the other: the same
// type, or a reference type deriving from it.
bool Passes(const corvane::Type& given, const corvane::Type& expected)
{
    if (given.IsByReference() != expected.IsByReference())
        return false;
    const Class& from = given.GetClass();
    const Class& to = expected.GetClass();
    // Different value types never pass, as no conversion happens on the way. A delegate parameter
    // of type String suits a method taking Object, but an int does not.
    return &from == &to || (!from.IsValueType() && !to.IsValueType() && from.IsSubclassOf(to, true));
}

bool Fits(const Class& delegateClass, const Method& method)
{
    const Method* signature = SignatureOf(delegateClass);
    if (signature == nullptr)
        return true;
    // Must come before the loop, which indexes both parameter lists with the same counter.
    if (signature->GetParameterCount() != method.GetParameterCount())
        return false;
    for (int i = 0; i < method.GetParameterCount(); ++i)
    {
        if (!Passes(signature->parameters[static_cast<size_t>(i)].Resolve(),
                    method.parameters[static_cast<size_t>(i)].Resolve()))
            return false;
    }
    // The roles turn round for the result, which travels from the method back to the delegate's
    // caller: a method returning String fits a delegate returning Object, not the reverse.
    const corvane::Type& result = method.returnType.Resolve();
    const corvane::Type& expected = signature->returnType.Resolve();
    return &result.GetClass() == &expected.GetClass() || Passes(result, expected);
}

const Class& DelegateClassOf(Type* delegateType)
{
    if (delegateType == nullptr)
        corvane::Raise(corvane::CreateArgumentNullException("type"));
    const Class& klass = *delegateType->GetDescribedClass();
    if (!klass.IsSubclassOf(corvane::ClassOf<MulticastDelegate>(), false) || klass.IsAbstract())
        corvane::RaiseException(corvane::CoreLibrary().GetImage(), "System", "ArgumentException",
                                "Type must derive from Delegate.");
    return klass;
}

[[noreturn]] void RaiseCannotBind()
{
    corvane::RaiseException(corvane::CoreLibrary().GetImage(), "System", "ArgumentException",
                            "Error binding to target method.");
}
}

MulticastDelegate* MulticastDelegate::CreateDelegate(Type* delegateType, corvane::Object* target,
                                                     corvane::String* method)
{
    const Class& delegateClass = DelegateClassOf(delegateType);
    if (target == nullptr)
        corvane::Raise(corvane::CreateArgumentNullException("target"));
    if (method == nullptr)
        corvane::Raise(corvane::CreateArgumentNullException("method"));
    const std::string name = method->ToUtf8();
    std::vector<const Method*> candidates;
    corvane::CollectMethods(target->GetClass(),
                            corvane::kBindingInstance | corvane::kBindingPublic | corvane::kBindingNonPublic,
                            candidates);
    for (const Method* candidate : candidates)
    {
        // The name must match exactly, case included. Among overloads the first one that has an
        // invoker and fits is taken, in the order CollectMethods delivered them.
        if (strcmp(candidate->name, name.c_str()) == 0 && candidate->invoker != nullptr &&
            Fits(delegateClass, *candidate))
            return New(delegateClass, target, *candidate);
    }
    RaiseCannotBind();
}

MulticastDelegate* MulticastDelegate::CreateDelegate(Type* delegateType, corvane::Object* target,
                                                     Reflection::MethodInfo* method)
{
    const Class& delegateClass = DelegateClassOf(delegateType);
    if (method == nullptr)
        corvane::Raise(corvane::CreateArgumentNullException("method"));
    if (!Fits(delegateClass, method->GetMethod()))
        RaiseCannotBind();
    // A null target is let through here, unlike in the search by name, which needs the target's
    // class. The overload without a target relies on this.
    return New(delegateClass, target, method->GetMethod());
}

MulticastDelegate* MulticastDelegate::CreateDelegate(Type* delegateType, Reflection::MethodInfo* method)
{
    return CreateDelegate(delegateType, nullptr, method);
}

Reflection::MethodInfo* MulticastDelegate::get_Method()
{
    return m_Method != nullptr ? corvane::GetMethodInfo(*m_Method) : nullptr;
}
}
