/*
 * Wraps reflected constructors, properties and fields in delegates, so that callers can create
 * objects and read or write members without knowing what kind of member is behind them. Each Make
 * method stores its member in a small call object and binds a delegate to that object's Run, Get
 * or Set. Invoking the delegate leads to the call object, which forwards to reflection. The member
 * has to be stored before the delegate is used, because the call objects start out with a null
 * member.
 */
#include "ScriptAPI/Json/MemberAccess.h"

#include "Platform/Corvane/Handle.h"
#include "Platform/Corvane/System/Reflection.h"
#include "Platform/Corvane/System/TypeObject.h"
#include "ScriptAPI/KestrumEngineAssembly.h"

namespace KestrumEngine
{
namespace
{
using System::Reflection::ConstructorInfo;
using System::Reflection::FieldInfo;
using System::Reflection::MethodInfo;
using System::Reflection::PropertyInfo;

// The objects the member delegates are bound to: each holds what its delegate reaches.
class ConstructorCall final : public corvane::Object
{
    CORVANE_CLASS(ConstructorCall, corvane::Object)
    corvane::Object* Run(corvane::Array<corvane::Object*>* args) { return m_Constructor->Invoke(args); }
    // Set by MakeConstructorDelegate right after allocation; Run uses it without a check.
    ConstructorInfo* m_Constructor = nullptr;
};

// Reads a property by invoking its getter method; the source is the receiver and the argument
// array is empty.
class MethodGetterCall final : public corvane::Object
{
    CORVANE_CLASS(MethodGetterCall, corvane::Object)
    corvane::Object* Get(corvane::Object* source) { return m_Getter->Invoke(source, EmptyArguments()); }
    // The arguments of every getter call: none.
    static corvane::Array<corvane::Object*>* EmptyArguments();
    MethodInfo* m_Getter = nullptr;
};

// Reads a field directly, so it needs no argument array.
class FieldGetterCall final : public corvane::Object
{
    CORVANE_CLASS(FieldGetterCall, corvane::Object)
    corvane::Object* Get(corvane::Object* source) { return m_Field->GetValue(source); }
    FieldInfo* m_Field = nullptr;
};

class MethodSetterCall final : public corvane::Object
{
    CORVANE_CLASS(MethodSetterCall, corvane::Object)
    void Set(corvane::Object* source, corvane::Object* value)
    {
        // A new array for each call, so that nested calls through the same delegate cannot
        // overwrite each other's value.
        auto* arguments = corvane::Array<corvane::Object*>::New(1);
        (*arguments)[0] = value;
        m_Setter->Invoke(source, arguments);
    }
    MethodInfo* m_Setter = nullptr;
};

// The field counterpart of MethodSetterCall, with the same Set signature, so both fit a
// MemberSetter.
class FieldSetterCall final : public corvane::Object
{
    CORVANE_CLASS(FieldSetterCall, corvane::Object)
    void Set(corvane::Object* source, corvane::Object* value) { m_Field->SetValue(source, value); }
    FieldInfo* m_Field = nullptr;
};

corvane::Array<corvane::Object*>* MethodGetterCall::EmptyArguments()
{
    // Created on the first getter call and never deleted. One array can serve all getters because
    // it has no elements that a call could change.
    static auto* kept = new corvane::Handle<corvane::Array<corvane::Object*>>(corvane::Array<corvane::Object*>::New(0));
    return kept->Get();
}

template<class Delegate, class Call>
Delegate* BindMemberDelegate(Call* call, const char* method, int parameterCount)
{
    // Finds the target by name and parameter count, so these must match a method registered for
    // the call class at the end: Run with 1, Get with 1 or Set with 2. The call object becomes the
    // delegate's target.
    return static_cast<Delegate*>(System::MulticastDelegate::New(
        corvane::ClassOf<Delegate>(), call, *corvane::ClassOf<Call>().FindMethod(method, parameterCount)));
}

template<class Call>
Call* NewMemberCall()
{
    // Creates the object from its class alone; the caller fills in the member field.
    return static_cast<Call*>(corvane::NewObject(corvane::ClassOf<Call>()));
}
}

corvane::Object* InstanceFactory::Invoke(corvane::Array<corvane::Object*>* args)
{
    // The whole array is one argument: for a constructor with two parameters this list still has
    // one entry, and Run passes the array on.
    void* arguments[] = {args};
    return MulticastDelegate::Invoke(arguments);
}

corvane::Object* MemberGetter::Invoke(corvane::Object* source)
{
    void* arguments[] = {source};
    return MulticastDelegate::Invoke(arguments);
}

void MemberSetter::Invoke(corvane::Object* source, corvane::Object* value)
{
    // The order has to match the parameters of Set: source first, then value.
    void* arguments[] = {source, value};
    MulticastDelegate::Invoke(arguments);
}

MemberAccess::Constructors* MemberAccess::GetConstructors(System::Type* type)
{
    // Takes no binding flags, unlike the property and field lookups, so the default choice of
    // reflection applies.
    return type->GetConstructors();
}

// Looks for an exact match of parameter types, in order. A constructor that takes a base class is
// not found by asking for the derived class.
ConstructorInfo* MemberAccess::FindConstructor(System::Type* type, Types* argumentTypes)
{
    Constructors* constructors = GetConstructors(type);
    for (ConstructorInfo* constructor : *constructors)
    {
        corvane::Array<System::Reflection::ParameterInfo*>* parameters = constructor->GetParameters();
        // Equal lengths are what allow the loop below to use one index for both arrays.
        if (parameters->get_Length() != argumentTypes->get_Length())
            continue;
        bool matches = true;
        // Stops at the first difference. With no parameters the loop does not run and matches
        // stays true, so an empty type list finds the parameterless constructor.
        for (int32_t i = 0; matches && i < parameters->get_Length(); ++i)
            matches =
                (*parameters)[static_cast<size_t>(i)]->get_ParameterType() == (*argumentTypes)[static_cast<size_t>(i)];
        if (matches)
            return constructor;
    }
    return nullptr;
}

corvane::Array<PropertyInfo*>* MemberAccess::GetProperties(System::Type* type)
{
    return type->GetProperties(kMemberBindingFlags);
}

corvane::Array<FieldInfo*>* MemberAccess::GetFields(System::Type* type)
{
    return type->GetFields(kMemberBindingFlags);
}

MethodInfo* MemberAccess::GetGetterMethod(PropertyInfo* property)
{
    // The true argument also admits getters that are not public.
    return property->GetGetMethod(true);
}

MethodInfo* MemberAccess::GetSetterMethod(PropertyInfo* property)
{
    // As for getters, true includes setters that are not public; a read-only property yields null.
    return property->GetSetMethod(true);
}

InstanceFactory* MemberAccess::MakeConstructorDelegate(System::Type* type, Types* argumentTypes)
{
    ConstructorInfo* constructor = FindConstructor(type, argumentTypes);
    // Callers get null instead of a delegate when no constructor fits, so they have to check
    // before invoking.
    if (constructor == nullptr)
        return nullptr;
    auto* call = NewMemberCall<ConstructorCall>();
    call->m_Constructor = constructor;
    return BindMemberDelegate<InstanceFactory>(call, "Run", 1);
}

MemberGetter* MemberAccess::MakeGetter(PropertyInfo* property)
{
    auto* call = NewMemberCall<MethodGetterCall>();
    // The getter method is looked up once, here, so later calls go straight to it.
    call->m_Getter = GetGetterMethod(property);
    return BindMemberDelegate<MemberGetter>(call, "Get", 1);
}

// Returns the same delegate type as the property overload, so callers treat both kinds of member
// alike.
MemberGetter* MemberAccess::MakeGetter(FieldInfo* field)
{
    auto* call = NewMemberCall<FieldGetterCall>();
    call->m_Field = field;
    return BindMemberDelegate<MemberGetter>(call, "Get", 1);
}

MemberSetter* MemberAccess::MakeSetter(PropertyInfo* property)
{
    auto* call = NewMemberCall<MethodSetterCall>();
    // Resolved once, as in the property getter; the value arrives later, with each call to Set.
    call->m_Setter = GetSetterMethod(property);
    return BindMemberDelegate<MemberSetter>(call, "Set", 2);
}

// Binds with two parameters, source and value, where the getters bind with one.
MemberSetter* MemberAccess::MakeSetter(FieldInfo* field)
{
    auto* call = NewMemberCall<FieldSetterCall>();
    call->m_Field = field;
    return BindMemberDelegate<MemberSetter>(call, "Set", 2);
}

// The delegate types declare Invoke by signature only; what runs is the method bound to each
// instance. The call classes below register Run, Get and Set, the names BindMemberDelegate
// searches for, so renaming one means changing the matching string in its Make method.
CORVANE_DEFINE_CLASS(InstanceFactory, KestrumEngineAssembly, "KestrumEngine", "InstanceFactory",
                     corvane::kClassPublic | corvane::kClassSealed,
                     corvane::AbstractMethod<corvane::Object*(corvane::Array<corvane::Object*>*)>("Invoke"))
CORVANE_DEFINE_CLASS(MemberGetter, KestrumEngineAssembly, "KestrumEngine", "MemberGetter",
                     corvane::kClassPublic | corvane::kClassSealed,
                     corvane::AbstractMethod<corvane::Object*(corvane::Object*)>("Invoke"))
CORVANE_DEFINE_CLASS(MemberSetter, KestrumEngineAssembly, "KestrumEngine", "MemberSetter",
                     corvane::kClassPublic | corvane::kClassSealed,
                     corvane::AbstractMethod<void(corvane::Object*, corvane::Object*)>("Invoke"))
CORVANE_DEFINE_CLASS(ConstructorCall, KestrumEngineAssembly, "KestrumEngine", "MemberAccess+ConstructorCall",
                     corvane::kClassNotPublic | corvane::kClassSealed,
                     CORVANE_FIELD(m_Constructor, corvane::kFieldPrivate), CORVANE_METHOD(Run))
CORVANE_DEFINE_CLASS(MethodGetterCall, KestrumEngineAssembly, "KestrumEngine", "MemberAccess+MethodGetterCall",
                     corvane::kClassNotPublic | corvane::kClassSealed, CORVANE_FIELD(m_Getter, corvane::kFieldPrivate),
                     CORVANE_METHOD(Get))
CORVANE_DEFINE_CLASS(FieldGetterCall, KestrumEngineAssembly, "KestrumEngine", "MemberAccess+FieldGetterCall",
                     corvane::kClassNotPublic | corvane::kClassSealed, CORVANE_FIELD(m_Field, corvane::kFieldPrivate),
                     CORVANE_METHOD(Get))
CORVANE_DEFINE_CLASS(MethodSetterCall, KestrumEngineAssembly, "KestrumEngine", "MemberAccess+MethodSetterCall",
                     corvane::kClassNotPublic | corvane::kClassSealed, CORVANE_FIELD(m_Setter, corvane::kFieldPrivate),
                     CORVANE_METHOD(Set))
CORVANE_DEFINE_CLASS(FieldSetterCall, KestrumEngineAssembly, "KestrumEngine", "MemberAccess+FieldSetterCall",
                     corvane::kClassNotPublic | corvane::kClassSealed, CORVANE_FIELD(m_Field, corvane::kFieldPrivate),
                     CORVANE_METHOD(Set))
}
