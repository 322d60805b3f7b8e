#pragma once

#include "Platform/Corvane/Array.h"
#include "Platform/Corvane/String.h"

#include <string>

namespace System::Reflection
{
class MethodInfo;
class FieldInfo;
class PropertyInfo;
class ConstructorInfo;
}

namespace corvane
{
Object* GetTypeObject(const Class& klass);
// The kind under which type objects are kept (ReflectionObjects.h).
constexpr int kTypeObjectKind = 0;
}

namespace System
{
// System.Type: the reflection object of a class; one per class, never collected. Member lookups
// take binding flags (corvane::BindingFlags, MemberLookup.h); those without flags find public
// members, instance and static. Lookups by name that find several members raise
// System.Reflection.AmbiguousMatchException; a null name raises System.ArgumentNullException.
class Type : public corvane::Object
{
    CORVANE_CLASS(Type, corvane::Object)

    const corvane::Class* GetDescribedClass() const { return m_Class; }
    // The type object of a class (made on first use).
    static Type* From(const corvane::Class& klass);

    corvane::String* get_FullName();
    corvane::String* get_Name();
    corvane::String* get_Namespace();
    // "Namespace.Name, Assembly, Version=0.0.0.0, Culture=neutral, PublicKeyToken=null".
    corvane::String* get_AssemblyQualifiedName();
    Type* get_BaseType();
    bool get_IsValueType();
    bool get_IsPrimitive();
    bool get_IsEnum();
    bool get_IsArray();
    bool get_IsInterface();
    bool get_IsAbstract();
    bool get_IsClass();
    bool get_IsGenericType();
    bool get_IsGenericTypeDefinition();
    Type* GetGenericTypeDefinition();
    corvane::Array<Type*>* GetGenericArguments();
    // The definition closed over the arguments (Generics.h); arguments it cannot be closed over
    // raise System.NotSupportedException, a type that is no generic definition
    // System.InvalidOperationException.
    Type* MakeGenericType(corvane::Array<Type*>* typeArguments);
    Type* GetElementType();
    // True when a value of the other type can be stored where this type is expected: the same
    // type, a class deriving from it, or a class implementing it (for an interface).
    bool IsAssignableFrom(Type* other);
    bool IsInstanceOfType(corvane::Object* object);
    // Deriving from the other class, the class itself excluded.
    bool IsSubclassOf(Type* other);

    Reflection::MethodInfo* GetMethod(corvane::String* name);
    Reflection::MethodInfo* GetMethod(corvane::String* name, int32_t flags);
    Reflection::MethodInfo* GetMethod(corvane::String* name, corvane::Array<Type*>* types);
    // The method of that name whose parameters take the types (null: any parameters), chosen
    // as the default binder does (MemberLookup.h); binder and modifiers must be null.
    Reflection::MethodInfo* GetMethod(corvane::String* name, int32_t flags, corvane::Object* binder,
                                      corvane::Array<Type*>* types, corvane::Object* modifiers);
    corvane::Array<Reflection::MethodInfo*>* GetMethods();
    corvane::Array<Reflection::MethodInfo*>* GetMethods(int32_t flags);
    Reflection::FieldInfo* GetField(corvane::String* name);
    Reflection::FieldInfo* GetField(corvane::String* name, int32_t flags);
    corvane::Array<Reflection::FieldInfo*>* GetFields();
    corvane::Array<Reflection::FieldInfo*>* GetFields(int32_t flags);
    Reflection::PropertyInfo* GetProperty(corvane::String* name);
    Reflection::PropertyInfo* GetProperty(corvane::String* name, int32_t flags);
    corvane::Array<Reflection::PropertyInfo*>* GetProperties();
    corvane::Array<Reflection::PropertyInfo*>* GetProperties(int32_t flags);
    // Public instance constructors.
    corvane::Array<Reflection::ConstructorInfo*>* GetConstructors();
    corvane::Array<Reflection::ConstructorInfo*>* GetConstructors(int32_t flags);
    Reflection::ConstructorInfo* GetConstructor(corvane::Array<Type*>* types);
    // Calls a method, or gets or sets a field or property, by name on the target as the flags
    // say (kBindingInvokeMethod, kBindingGetField...); the method is chosen by the classes of the
    // arguments (null: none). No such member raises System.MissingMethodException (or
    // System.MissingFieldException for fields).
    corvane::Object* InvokeMember(corvane::String* name, int32_t flags, corvane::Object* binder,
                                  corvane::Object* target, corvane::Array<corvane::Object*>* arguments);
    corvane::Array<corvane::Object*>* GetCustomAttributes(bool inherit);
    corvane::Array<corvane::Object*>* GetCustomAttributes(Type* attributeType, bool inherit);
    bool IsDefined(Type* attributeType, bool inherit);

    // The type of that name: assembly-qualified ("Namespace.Name, Assembly, ...") or plain,
    // nested classes joined by '+', arrays by "[]", generic instances by their arguments in
    // brackets (TypeNames.h). Null when no such type exists, or with throwOnError a
    // System.TypeLoadException.
    static Type* GetType(corvane::String* name);
    static Type* GetType(corvane::String* name, bool throwOnError);

private:
    friend corvane::Object* corvane::GetTypeObject(const corvane::Class&);
    const corvane::Class* m_Class = nullptr;
};
}

namespace corvane
{
// The class a type object describes; null for null or an object that is not a type object.
const Class* ClassFromTypeObject(Object* typeObject);
// "Namespace.Name", "Name[]" for arrays, a trailing '&' for by-reference types.
std::string GetTypeName(const corvane::Type& type);
// The classes of an array of type objects (null: none); a null element raises
// System.ArgumentNullException.
std::vector<const Class*> ClassesOfTypeArray(Array<System::Type*>* types);
}
