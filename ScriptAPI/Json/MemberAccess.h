#pragma once

#include "Platform/Corvane/Array.h"
#include "Platform/Corvane/System/Delegate.h"

namespace System
{
class Type;
namespace Reflection
{
class ConstructorInfo;
class FieldInfo;
class MethodInfo;
class PropertyInfo;
}
}

namespace KestrumEngine
{
// Makes an instance from constructor arguments.
class InstanceFactory final : public System::MulticastDelegate
{
    CORVANE_CLASS(InstanceFactory, System::MulticastDelegate)
    corvane::Object* Invoke(corvane::Array<corvane::Object*>* args);
};

// Reads one member of a source object.
class MemberGetter final : public System::MulticastDelegate
{
    CORVANE_CLASS(MemberGetter, System::MulticastDelegate)
    corvane::Object* Invoke(corvane::Object* source);
};

// Writes one member of a source object.
class MemberSetter final : public System::MulticastDelegate
{
    CORVANE_CLASS(MemberSetter, System::MulticastDelegate)
    void Invoke(corvane::Object* source, corvane::Object* value);
};

// Reflection over a type's constructors, properties and fields, and delegates that reach them.
// Member look-ups take instance and static, public and non-public members together.
class MemberAccess
{
public:
    static constexpr int32_t kMemberBindingFlags = 60;

    using Constructors = corvane::Array<System::Reflection::ConstructorInfo*>;
    using Types = corvane::Array<System::Type*>;

    // The public instance constructors.
    static Constructors* GetConstructors(System::Type* type);
    // The first constructor whose parameter types are exactly those types; null when none.
    static System::Reflection::ConstructorInfo* FindConstructor(System::Type* type, Types* argumentTypes);
    static corvane::Array<System::Reflection::PropertyInfo*>* GetProperties(System::Type* type);
    static corvane::Array<System::Reflection::FieldInfo*>* GetFields(System::Type* type);
    // The accessors, non-public ones included; null when the property has none.
    static System::Reflection::MethodInfo* GetGetterMethod(System::Reflection::PropertyInfo* property);
    static System::Reflection::MethodInfo* GetSetterMethod(System::Reflection::PropertyInfo* property);

    // Null when FindConstructor finds none.
    static InstanceFactory* MakeConstructorDelegate(System::Type* type, Types* argumentTypes);
    static MemberGetter* MakeGetter(System::Reflection::PropertyInfo* property);
    static MemberGetter* MakeGetter(System::Reflection::FieldInfo* field);
    static MemberSetter* MakeSetter(System::Reflection::PropertyInfo* property);
    static MemberSetter* MakeSetter(System::Reflection::FieldInfo* field);
};
}
