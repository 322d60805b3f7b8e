#pragma once

#include "Platform/Corvane/Array.h"
#include "Platform/Corvane/String.h"

namespace System
{
class Exception;
class Type;
namespace Reflection
{
class MethodInfo;
}

// System.MulticastDelegate: a target and a method, or a list of such delegates once combined.
class MulticastDelegate : public corvane::Object
{
    CORVANE_CLASS(MulticastDelegate, corvane::Object)

    // A delegate of the delegate class calling the method on the target (null for static methods).
    static MulticastDelegate* New(const corvane::Class& delegateClass, corvane::Object* target,
                                  const corvane::Method& method);
    // The delegates of both, first's first; null when both are null.
    static MulticastDelegate* Combine(MulticastDelegate* first, MulticastDelegate* second);
    // The first without the last occurrence of the second's list; null when nothing remains.
    static MulticastDelegate* Remove(MulticastDelegate* source, MulticastDelegate* value);

    // A delegate of the delegate type over the target's instance method of that name (the most
    // derived class's first) whose signature fits the delegate type's Invoke; none raises
    // System.ArgumentException, a null target System.ArgumentNullException.
    static MulticastDelegate* CreateDelegate(Type* delegateType, corvane::Object* target, corvane::String* method);
    // Over the method on the target (ignored for static methods); a method whose signature does
    // not fit raises System.ArgumentException.
    static MulticastDelegate* CreateDelegate(Type* delegateType, corvane::Object* target,
                                             Reflection::MethodInfo* method);
    static MulticastDelegate* CreateDelegate(Type* delegateType, Reflection::MethodInfo* method);

    corvane::Object* get_Target() { return m_Target; }
    Reflection::MethodInfo* get_Method();
    const corvane::Method* GetMethod() const { return m_Method; }
    // The single delegates in calling order (a delegate that was never combined is its own list).
    corvane::Array<MulticastDelegate*>* GetInvocationList();
    // Calls each delegate in order with the arguments, through the runtime's checked invoke (as
    // InvokeMethod takes them): an interface or virtual method runs the target's implementation,
    // an instance method over a null target raises System.NullReferenceException, and every call
    // is a stack-trace frame. A script exception passes to the caller. Returns the last result,
    // values boxed.
    corvane::Object* Invoke(void** arguments);
    // The same with the last result written into the caller's slot, as InvokeMethod writes it
    // (a ResultSlot fits every result); nothing is boxed. Null result: the results are dropped.
    void InvokeInto(void** arguments, void* result);
    bool Equals(corvane::Object* other) override;
    void SetInvocationList(corvane::Array<MulticastDelegate*>* list) { m_InvocationList = list; }

private:
    corvane::Object* m_Target = nullptr;
    const corvane::Method* m_Method = nullptr;
    corvane::Array<MulticastDelegate*>* m_InvocationList = nullptr;
};
}
