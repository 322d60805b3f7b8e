#pragma once

#include "Platform/Corvane/Array.h"
#include "Platform/Corvane/MemberLookup.h"
#include "Platform/Corvane/String.h"

// System.Reflection: the script-visible objects of methods, constructors, fields, properties and
// parameters. Each is made once per member and kept for the process, so the same member always
// gives the same object. Members found through System.Type (TypeObject.h).
//
// Invoking through reflection converts the arguments as the runtime's binder does: a value-type
// parameter takes a box of its class (or of the enum's underlying class, or null for its zero
// value), a reference parameter an object of its class or null; a by-reference parameter's value
// after the call is stored back into the argument array. An exception the member raises passes
// to the caller unchanged.

namespace System
{
class Type;

namespace Reflection
{
class MemberInfo : public corvane::Object
{
    CORVANE_CLASS(MemberInfo, corvane::Object)
    corvane::String* get_Name() { return corvane::String::New(m_Name); }
    Type* get_DeclaringType();
    // Attributes of the member, instances made for the call (all of them, or those of the class).
    corvane::Array<corvane::Object*>* GetCustomAttributes(bool inherit);
    corvane::Array<corvane::Object*>* GetCustomAttributes(Type* attributeType, bool inherit);
    bool IsDefined(Type* attributeType, bool inherit);

protected:
    friend struct ReflectionAccess;
    const char* m_Name = nullptr;
    const corvane::Class* m_DeclaringClass = nullptr;
    const std::vector<corvane::AttributeDescription>* m_Attributes = nullptr;
};

class ParameterInfo : public corvane::Object
{
    CORVANE_CLASS(ParameterInfo, corvane::Object)
    Type* get_ParameterType();
    int32_t get_Position() { return m_Position; }

private:
    friend struct ReflectionAccess;
    const corvane::Type* m_Type = nullptr;
    int32_t m_Position = 0;
};

class MethodBase : public MemberInfo
{
    CORVANE_CLASS(MethodBase, MemberInfo)
    const corvane::Method& GetMethod() const { return *m_Method; }
    corvane::Array<ParameterInfo*>* GetParameters();
    bool get_IsStatic() { return m_Method->IsStatic(); }
    bool get_IsPublic() { return (m_Method->flags & 0x7) == corvane::kMethodPublic; }
    bool get_IsPrivate() { return (m_Method->flags & 0x7) == corvane::kMethodPrivate; }
    bool get_IsVirtual() { return (m_Method->flags & corvane::kMethodVirtual) != 0; }
    bool get_IsAbstract() { return (m_Method->flags & corvane::kMethodAbstract) != 0; }
    bool get_IsConstructor() { return m_Method->IsConstructor(); }
    // Runs the method on the target (ignored for static methods) with the arguments (null: none);
    // the result boxed when it is a value, null for void.
    corvane::Object* Invoke(corvane::Object* target, corvane::Array<corvane::Object*>* parameters);

protected:
    friend struct ReflectionAccess;
    const corvane::Method* m_Method = nullptr;
};

class MethodInfo : public MethodBase
{
    CORVANE_CLASS(MethodInfo, MethodBase)
    Type* get_ReturnType();
    bool get_IsGenericMethod() { return m_Method->isGenericDefinition || m_Method->isGenericInstance; }
    bool get_IsGenericMethodDefinition() { return m_Method->isGenericDefinition; }
    corvane::Array<Type*>* GetGenericArguments();
    // The method closed over the type arguments (Generics.h); arguments it cannot be closed over
    // raise System.NotSupportedException, a method that is no generic definition
    // System.InvalidOperationException.
    MethodInfo* MakeGenericMethod(corvane::Array<Type*>* typeArguments);
};

class ConstructorInfo : public MethodBase
{
    CORVANE_CLASS(ConstructorInfo, MethodBase)
    // A new object of the declaring class, its constructor run with the arguments; for an array
    // class the one argument is the length.
    corvane::Object* Invoke(corvane::Array<corvane::Object*>* parameters);
};

class FieldInfo : public MemberInfo
{
    CORVANE_CLASS(FieldInfo, MemberInfo)
    const corvane::Field& GetField() const { return *m_Field; }
    Type* get_FieldType();
    bool get_IsStatic() { return m_Field->IsStatic(); }
    bool get_IsPublic() { return (m_Field->flags & corvane::kFieldAccessMask) == corvane::kFieldPublic; }
    bool get_IsPrivate() { return (m_Field->flags & corvane::kFieldAccessMask) == corvane::kFieldPrivate; }
    bool get_IsInitOnly() { return (m_Field->flags & corvane::kFieldInitOnly) != 0; }
    bool get_IsLiteral() { return m_Field->IsLiteral(); }
    bool get_IsNotSerialized() { return (m_Field->flags & corvane::kFieldNotSerialized) != 0; }
    // The field's value on the target (null for static fields), boxed when it is a value.
    corvane::Object* GetValue(corvane::Object* target);
    // Stores the value (converted as an argument is) into the field; a literal field raises
    // System.FieldAccessException.
    void SetValue(corvane::Object* target, corvane::Object* value);

private:
    friend struct ReflectionAccess;
    const corvane::Field* m_Field = nullptr;
};

class PropertyInfo : public MemberInfo
{
    CORVANE_CLASS(PropertyInfo, MemberInfo)
    Type* get_PropertyType();
    bool get_CanRead() { return m_Property.getter != nullptr; }
    bool get_CanWrite() { return m_Property.setter != nullptr; }
    // The public accessor, or with nonPublic any accessor; null when there is none.
    MethodInfo* GetGetMethod() { return GetGetMethod(false); }
    MethodInfo* GetGetMethod(bool nonPublic);
    MethodInfo* GetSetMethod() { return GetSetMethod(false); }
    MethodInfo* GetSetMethod(bool nonPublic);
    // Through the accessors; a property without one raises System.ArgumentException. The index
    // must be null or empty: indexed properties are not listed.
    corvane::Object* GetValue(corvane::Object* target, corvane::Array<corvane::Object*>* index);
    void SetValue(corvane::Object* target, corvane::Object* value, corvane::Array<corvane::Object*>* index);

private:
    friend struct ReflectionAccess;
    corvane::PropertyDescription m_Property{};
};
}
}

namespace corvane
{
// The reflection objects of members, made on first use and kept for the process.
System::Reflection::MethodInfo* GetMethodInfo(const Method& method);
System::Reflection::ConstructorInfo* GetConstructorInfo(const Method& constructor);
System::Reflection::FieldInfo* GetFieldInfo(const Field& field);
System::Reflection::PropertyInfo* GetPropertyInfo(const PropertyDescription& property);
// A method info or constructor info of the method, as its kind asks.
System::Reflection::MethodBase* GetMethodBase(const Method& method);

// The argument pointers of an invoke from a reflection argument array, converted as the
// runtime's binder does (see above), and the by-reference values stored back afterwards.
class ReflectionArguments
{
public:
    ReflectionArguments(const Method& method, Array<Object*>* values);
    void** GetPointers() { return m_Pointers->Data(); }
    void StoreByReferenceValues();

private:
    const Method& m_Method;
    Array<Object*>* m_Values;
    // Collector memory: the boxes the pointers point into stay reachable through it.
    Array<Object*>* m_Holders;
    Array<void*>* m_Pointers;
};

// Reads or writes a field of the target (ignored for static fields) as reflection does: values
// boxed, a target of another class refused with System.ArgumentException.
Object* GetFieldValueBoxed(const Field& field, Object* target);
void SetFieldValueBoxed(const Field& field, Object* target, Object* value);
// The value as a parameter or field of the type takes it: the address of its value, the object
// itself for a reference; null values of value types read as zero (the holder keeps the zero).
// A value that does not fit raises System.ArgumentException.
void* ConvertBoxedValue(Object* value, const Type& type, Object** holder);
}
