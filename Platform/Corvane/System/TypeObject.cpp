/*
 * Links runtime classes to the System.Type objects that reflection hands out, and answers
 * questions about a class through its type object. GetTypeObject obtains the object for a class
 * and stores the class in m_Class; the properties and tests then read from there. Members that
 * lead to another type, such as the base type, element type or generic arguments, go back through
 * Type::From, so each class keeps a single type object and pointers to them can be compared.
 */
#include "Platform/Corvane/System/TypeObject.h"

#include "Platform/Corvane/Exceptions.h"
#include "Platform/Corvane/Generics.h"
#include "Platform/Corvane/ReflectionObjects.h"
#include "Platform/Corvane/String.h"
#include "Platform/Corvane/TypeNames.h"

#include <algorithm>

namespace corvane
{
Object* GetTypeObject(const Class& klass)
{
    // The callback fills in the class of a newly created object. It takes no captures, so the
    // class reaches it as the untyped member pointer, which is also what the object is looked up
    // by.
    return GetReflectionObject(&klass, kTypeObjectKind, ClassOf<System::Type>(),
                               [](Object* created, const void* member) {
                                   static_cast<System::Type*>(created)->m_Class = static_cast<const Class*>(member);
                               });
}

const Class* ClassFromTypeObject(Object* typeObject)
{
    // The class check must come before the cast, since callers may pass any object. Passing false
    // leaves interfaces out of the test, and Type itself still passes it.
    if (typeObject == nullptr || !typeObject->GetClass().IsSubclassOf(ClassOf<System::Type>(), false))
        return nullptr;
    return static_cast<System::Type*>(typeObject)->GetDescribedClass();
}

// Unlike get_FullName, this keeps the '/' between nested classes.
std::string GetTypeName(const corvane::Type& type)
{
    std::string name = type.GetClass().GetFullName();
    if (type.IsByReference())
        name += '&';
    return name;
}

std::vector<const Class*> ClassesOfTypeArray(Array<System::Type*>* types)
{
    std::vector<const Class*> classes;
    // A null array ends the loop at once and gives an empty list, whereas a null element raises,
    // so the result has one class for each element, in order.
    for (size_t i = 0; types != nullptr && i < types->GetLength(); ++i)
    {
        System::Type* type = types->UncheckedAt(i);
        if (type == nullptr)
            Raise(CreateArgumentNullException("types"));
        classes.push_back(type->GetDescribedClass());
    }
    return classes;
}
}

namespace System
{
using corvane::Class;

Type* Type::From(const Class& klass)
{
    return static_cast<Type*>(corvane::GetTypeObject(klass));
}

corvane::String* Type::get_FullName()
{
    // Nested classes are joined by '+' in reflection's names.
    std::string name = m_Class->GetFullName();
    // "Outer/Inner" becomes "Outer+Inner". Code that compares names has to know which of the two
    // forms it holds.
    std::replace(name.begin(), name.end(), '/', '+');
    return corvane::String::New(name.c_str(), name.size());
}

corvane::String* Type::get_Name()
{
    return corvane::String::New(m_Class->GetName());
}

corvane::String* Type::get_Namespace()
{
    return corvane::String::New(m_Class->GetNamespace());
}

corvane::String* Type::get_AssemblyQualifiedName()
{
    const std::string name = corvane::GetAssemblyQualifiedName(*m_Class);
    return corvane::String::New(name.c_str(), name.size());
}

// Null marks the end of the chain, so callers can walk the base types until they meet it.
Type* Type::get_BaseType()
{
    return m_Class->GetParent() != nullptr ? From(*m_Class->GetParent()) : nullptr;
}

bool Type::get_IsValueType()
{
    return m_Class->IsValueType();
}

bool Type::get_IsPrimitive()
{
    return m_Class->IsPrimitive();
}

bool Type::get_IsEnum()
{
    return m_Class->IsEnum();
}

bool Type::get_IsArray()
{
    return m_Class->IsArray();
}

bool Type::get_IsInterface()
{
    return m_Class->IsInterface();
}

bool Type::get_IsAbstract()
{
    return m_Class->IsAbstract();
}

// Decided by exclusion: whatever is neither a value type nor an interface counts as a class,
// arrays and abstract classes included.
bool Type::get_IsClass()
{
    return !m_Class->IsValueType() && !m_Class->IsInterface();
}

// True both for an open definition and for an instance closed over arguments;
// get_IsGenericTypeDefinition tells them apart.
bool Type::get_IsGenericType()
{
    return m_Class->IsGenericDefinition() || m_Class->IsGenericInstance();
}

bool Type::get_IsGenericTypeDefinition()
{
    return m_Class->IsGenericDefinition();
}

Type* Type::GetGenericTypeDefinition()
{
    // A definition is its own definition. Only instances go on to the lookup, and a type that is
    // not generic raises.
    if (m_Class->IsGenericDefinition())
        return this;
    if (!m_Class->IsGenericInstance())
        corvane::RaiseException(corvane::CoreLibrary().GetImage(), "System", "InvalidOperationException",
                                "The type is not a generic type.");
    return From(*m_Class->GetGenericDefinition());
}

corvane::Array<Type*>* Type::GetGenericArguments()
{
    // A type without generic arguments gives an empty array, not null.
    auto* arguments = corvane::Array<Type*>::New(m_Class->GetGenericArgumentCount());
    for (int i = 0; i < m_Class->GetGenericArgumentCount(); ++i)
        arguments->UncheckedAt(static_cast<size_t>(i)) = From(m_Class->GetGenericArgument(i));
    return arguments;
}

Type* Type::MakeGenericType(corvane::Array<Type*>* typeArguments)
{
    if (!m_Class->IsGenericDefinition())
        corvane::RaiseException(corvane::CoreLibrary().GetImage(), "System", "InvalidOperationException",
                                "The type is not a generic type definition.");
    // Raises on a null element before anything is looked up. A null array counts as no arguments.
    const std::vector<const Class*> classes = corvane::ClassesOfTypeArray(typeArguments);
    const Class* closed = corvane::MakeGenericClass(*m_Class, classes.data(), static_cast<int>(classes.size()));
    // New instances cannot be compiled at run time, so a null result means that no existing one
    // serves these arguments.
    if (closed == nullptr)
        corvane::RaiseException(corvane::CoreLibrary().GetImage(), "System", "NotSupportedException",
                                "No compiled instance of the generic type serves these type arguments.");
    return From(*closed);
}

Type* Type::GetElementType()
{
    // Arrays alone answer here; an enum gives null although its class also has an element class,
    // the underlying integer.
    return m_Class->IsArray() ? From(*m_Class->GetElementClass()) : nullptr;
}

bool Type::IsAssignableFrom(Type* other)
{
    // The direction is reversed: the other class is asked whether it derives from this one, with
    // interfaces counted. A null type gives false.
    return other != nullptr && other->m_Class->IsSubclassOf(*m_Class, true);
}

bool Type::IsInstanceOfType(corvane::Object* object)
{
    // A null object is an instance of nothing, so the answer is false.
    return object != nullptr && object->GetClass().IsSubclassOf(*m_Class, true);
}

bool Type::IsSubclassOf(Type* other)
{
    if (other == nullptr)
        corvane::Raise(corvane::CreateArgumentNullException("c"));
    // The runtime test accepts the class itself, so that case is ruled out first. Comparing the
    // pointers is enough because a class has one type object.
    return other != this && m_Class->IsSubclassOf(*other->m_Class, false);
}
}

CORVANE_DEFINE_CLASS(System::Type, corvane::CoreLibrary, "System", "Type",
                     corvane::kClassPublic | corvane::kClassSerializable, CORVANE_METHOD(get_FullName),
                     CORVANE_METHOD(get_Name), CORVANE_METHOD(get_Namespace), CORVANE_METHOD(get_AssemblyQualifiedName),
                     CORVANE_METHOD(get_BaseType), CORVANE_METHOD(get_IsValueType), CORVANE_METHOD(get_IsPrimitive),
                     CORVANE_METHOD(IsAssignableFrom), CORVANE_METHOD(IsInstanceOfType))
