/*
 * Implements the reflection objects as thin wrappers over the runtime's own member descriptions.
 * The Get...Info functions ask GetReflectionObject for the object of a member, passing a
 * ReflectionAccess initializer that fills a new one with pointers to its description. Calls on
 * these objects then read through those pointers, and Invoke and the property accessors convert
 * their arguments with ReflectionArguments before they run the method. Since the pointers are kept
 * and not the data, the descriptions must live as long as the reflection objects.
 */
#include "Platform/Corvane/System/Reflection.h"

#include "Platform/Corvane/CustomAttributes.h"
#include "Platform/Corvane/Exceptions.h"
#include "Platform/Corvane/Generics.h"
#include "Platform/Corvane/Invoke.h"
#include "Platform/Corvane/ReflectionObjects.h"
#include "Platform/Corvane/System/TypeObject.h"

namespace System::Reflection
{
// Fills the reflection objects when they are made.
struct ReflectionAccess
{
    // The attributes may be null, as they are for properties; the attribute queries have to allow
    // for that.
    static void InitializeMember(MemberInfo& info, const char* name, const corvane::Class* declaringClass,
                                 const std::vector<corvane::AttributeDescription>* attributes)
    {
        info.m_Name = name;
        info.m_DeclaringClass = declaringClass;
        info.m_Attributes = attributes;
    }
    // Serves both MethodInfo and ConstructorInfo, since it touches only what MethodBase and
    // MemberInfo declare.
    static void InitializeMethod(corvane::Object* created, const void* member)
    {
        auto* info = static_cast<MethodBase*>(created);
        const auto* method = static_cast<const corvane::Method*>(member);
        InitializeMember(*info, method->name, method->declaringClass, &method->attributes);
        info->m_Method = method;
    }
    static void InitializeField(corvane::Object* created, const void* member)
    {
        auto* info = static_cast<FieldInfo*>(created);
        const auto* field = static_cast<const corvane::Field*>(member);
        InitializeMember(*info, field->name, field->declaringClass, &field->attributes);
        info->m_Field = field;
    }
    // Sets no name, declaring class or position: a type reference does not know which parameter it
    // is, so GetParameters adds the position afterwards.
    static void InitializeParameter(corvane::Object* created, const void* member)
    {
        auto* info = static_cast<ParameterInfo*>(created);
        const auto* parameter = static_cast<const corvane::TypeReference*>(member);
        info->m_Type = &parameter->Resolve();
    }
    static void SetPosition(ParameterInfo& info, int32_t position) { info.m_Position = position; }
    // The member is an accessor, not a property: the description is rebuilt from it, and the name
    // and declaring class are then taken from the rebuilt copy.
    static void InitializeProperty(corvane::Object* created, const void* member)
    {
        auto* info = static_cast<PropertyInfo*>(created);
        info->m_Property = corvane::DescribePropertyOf(*static_cast<const corvane::Method*>(member));
        InitializeMember(*info, info->m_Property.name, info->m_Property.declaringClass, nullptr);
    }
};

namespace
{
using corvane::Array;
using corvane::Object;

// Passed along with the member's address when its object is looked up. The kind matters because
// one address can stand for two objects: a getter is the key of its own MethodInfo and also of its
// PropertyInfo.
enum ReflectionKind : int
{
    kMethodInfoKind = 1,
    kConstructorInfoKind = 2,
    kFieldInfoKind = 3,
    kPropertyInfoKind = 4,
    kParameterInfoKind = 5,
};

Array<Type*>* TypeArray(const std::vector<const corvane::Class*>& classes)
{
    auto* types = Array<Type*>::New(static_cast<int64_t>(classes.size()));
    // The array was made with exactly classes.size() elements, so the unchecked access stays in
    // range.
    for (size_t i = 0; i < classes.size(); ++i)
        types->UncheckedAt(i) = Type::From(*classes[i]);
    return types;
}

// Null and an empty array both mean no index; an array with even one element raises.
void RequireNoIndex(Array<Object*>* index)
{
    if (index != nullptr && index->GetLength() != 0)
        corvane::RaiseException(corvane::CoreLibrary().GetImage(), "System.Reflection", "TargetParameterCountException",
                                "Parameter count mismatch.");
}

// The low three flag bits hold the access level and are compared as a whole. Unless nonPublic is
// set, an accessor that is not public is reported as null, just like one that does not exist.
MethodInfo* AccessorInfo(const corvane::Method* accessor, bool nonPublic)
{
    if (accessor == nullptr || (!nonPublic && (accessor->flags & 0x7) != corvane::kMethodPublic))
        return nullptr;
    return corvane::GetMethodInfo(*accessor);
}
}

Type* MemberInfo::get_DeclaringType()
{
    return Type::From(*m_DeclaringClass);
}

// The unnamed argument is the inherit flag, which has no effect: the list of this member alone is
// used. The null class asks for attributes of every class.
Array<Object*>* MemberInfo::GetCustomAttributes(bool)
{
    return corvane::NewCustomAttributeArray(m_Attributes, nullptr);
}

Array<Object*>* MemberInfo::GetCustomAttributes(Type* attributeType, bool)
{
    if (attributeType == nullptr)
        corvane::Raise(corvane::CreateArgumentNullException("attributeType"));
    return corvane::NewCustomAttributeArray(m_Attributes, attributeType->GetDescribedClass());
}

bool MemberInfo::IsDefined(Type* attributeType, bool)
{
    if (attributeType == nullptr)
        corvane::Raise(corvane::CreateArgumentNullException("attributeType"));
    // A member without an attribute list answers false.
    return m_Attributes != nullptr && HasAttributeOfClass(*m_Attributes, *attributeType->GetDescribedClass());
}

Type* ParameterInfo::get_ParameterType()
{
    return Type::From(m_Type->GetClass());
}

// The array is new for each call, so a caller may change it freely, while the ParameterInfo
// objects in it are the shared ones kept per parameter.
Array<ParameterInfo*>* MethodBase::GetParameters()
{
    auto* parameters = Array<ParameterInfo*>::New(m_Method->GetParameterCount());
    for (int i = 0; i < m_Method->GetParameterCount(); ++i)
    {
        const corvane::TypeReference& parameter = m_Method->parameters[static_cast<size_t>(i)];
        auto* info = static_cast<ParameterInfo*>(corvane::GetReflectionObject(
            &parameter, kParameterInfoKind, corvane::ClassOf<ParameterInfo>(), &ReflectionAccess::InitializeParameter));
        // Runs on every call, also for an object made earlier. That is harmless, because a type
        // reference belongs to one slot of one method and so gets the same position again.
        ReflectionAccess::SetPosition(*info, i);
        parameters->UncheckedAt(static_cast<size_t>(i)) = info;
    }
    return parameters;
}

// The arguments are counted and converted before the method runs, so a mismatch raises without any
// effect of the method.
Object* MethodBase::Invoke(Object* target, Array<Object*>* parameters)
{
    corvane::ReflectionArguments arguments(*m_Method, parameters);
    Object* result = corvane::InvokeMethodBoxed(*m_Method, target, arguments.GetPointers());
    // Reached only when the method returns normally; if it raises, the caller's array keeps its
    // old elements.
    arguments.StoreByReferenceValues();
    return result;
}

Type* MethodInfo::get_ReturnType()
{
    return Type::From(m_Method->returnType.ResolveClass());
}

// For a method without generic arguments the loop adds nothing and the result is an empty array,
// not null.
Array<Type*>* MethodInfo::GetGenericArguments()
{
    std::vector<const corvane::Class*> classes;
    for (const corvane::TypeReference& argument : m_Method->genericArguments)
        classes.push_back(&argument.ResolveClass());
    return TypeArray(classes);
}

// The definition check comes first, so a method that is not generic raises
// InvalidOperationException whatever the type arguments are.
MethodInfo* MethodInfo::MakeGenericMethod(Array<Type*>* typeArguments)
{
    if (!m_Method->isGenericDefinition)
        corvane::RaiseException(corvane::CoreLibrary().GetImage(), "System", "InvalidOperationException",
                                "The method is not a generic method definition.");
    const std::vector<const corvane::Class*> classes = corvane::ClassesOfTypeArray(typeArguments);
    const corvane::Method* closed =
        corvane::MakeGenericMethod(*m_Method, classes.data(), static_cast<int>(classes.size()));
    // Null means that no instantiation could be supplied for these arguments, and it must not
    // reach GetMethodInfo, which needs a real method.
    if (closed == nullptr)
        corvane::RaiseException(corvane::CoreLibrary().GetImage(), "System", "NotSupportedException",
                                "No compiled instantiation of the generic method serves these type arguments.");
    return corvane::GetMethodInfo(*closed);
}

// Converts the arguments before it allocates anything, then makes the object and runs the
// constructor on it.
Object* ConstructorInfo::Invoke(Array<Object*>* parameters)
{
    const corvane::Class& klass = *m_DeclaringClass;
    corvane::ReflectionArguments arguments(*m_Method, parameters);
    // Arrays have no constructor body to run. The single argument is read as an int32 length, so
    // an argument of 5 gives an array of five elements.
    if (klass.IsArray())
        return corvane::NewArray(*klass.GetElementClass(), *static_cast<int32_t*>(arguments.GetPointers()[0]));
    // A value type starts as a box of its zero value, and the constructor then fills that box in
    // place; the same box is returned.
    Object* created = klass.IsValueType() ? corvane::Box(klass, nullptr) : corvane::NewObject(klass);
    // NewObject can give null for a class; that is reported by name here, before the constructor
    // would run on a null target.
    if (created == nullptr)
    {
        const std::string text = std::string("Cannot create an instance of ") + klass.GetFullName() + ".";
        corvane::RaiseException(corvane::CoreLibrary().GetImage(), "System", "MissingMethodException", text.c_str());
    }
    // No result is asked for, since the new object itself is what the caller gets.
    corvane::InvokeMethod(*m_Method, created, arguments.GetPointers(), nullptr);
    arguments.StoreByReferenceValues();
    return created;
}

Type* FieldInfo::get_FieldType()
{
    return Type::From(m_Field->GetType().GetClass());
}

Object* FieldInfo::GetValue(Object* target)
{
    return corvane::GetFieldValueBoxed(*m_Field, target);
}

void FieldInfo::SetValue(Object* target, Object* value)
{
    corvane::SetFieldValueBoxed(*m_Field, target, value);
}

Type* PropertyInfo::get_PropertyType()
{
    return Type::From(m_Property.GetPropertyClass());
}

MethodInfo* PropertyInfo::GetGetMethod(bool nonPublic)
{
    return AccessorInfo(m_Property.getter, nonPublic);
}

MethodInfo* PropertyInfo::GetSetMethod(bool nonPublic)
{
    return AccessorInfo(m_Property.setter, nonPublic);
}

// The index is checked before the getter, so a call wrong in both ways raises
// TargetParameterCountException.
Object* PropertyInfo::GetValue(Object* target, Array<Object*>* index)
{
    RequireNoIndex(index);
    if (m_Property.getter == nullptr)
        corvane::RaiseException(corvane::CoreLibrary().GetImage(), "System", "ArgumentException",
                                "Property get method not found.");
    // No argument pointers are needed, as a property without an index has a getter without
    // parameters.
    return corvane::InvokeMethodBoxed(*m_Property.getter, target, nullptr);
}

void PropertyInfo::SetValue(Object* target, Object* value, Array<Object*>* index)
{
    RequireNoIndex(index);
    if (m_Property.setter == nullptr)
        corvane::RaiseException(corvane::CoreLibrary().GetImage(), "System", "ArgumentException",
                                "Property set method not found.");
    // The value is wrapped in an array of one so that it passes through the same conversion as a
    // method argument. A value of the wrong class therefore raises ArgumentException before the
    // setter runs.
    auto* values = Array<Object*>::New(1);
    values->UncheckedAt(0) = value;
    corvane::ReflectionArguments arguments(*m_Property.setter, values);
    corvane::InvokeMethod(*m_Property.setter, target, arguments.GetPointers(), nullptr);
}
}

namespace corvane
{
using namespace System::Reflection;

// The address of the method identifies the object, so pass the runtime's own description and not a
// local copy.
MethodInfo* GetMethodInfo(const Method& method)
{
    return static_cast<MethodInfo*>(
        GetReflectionObject(&method, kMethodInfoKind, ClassOf<MethodInfo>(), &ReflectionAccess::InitializeMethod));
}

ConstructorInfo* GetConstructorInfo(const Method& constructor)
{
    return static_cast<ConstructorInfo*>(GetReflectionObject(
        &constructor, kConstructorInfoKind, ClassOf<ConstructorInfo>(), &ReflectionAccess::InitializeMethod));
}

// Use this when the kind of the method is not known, as a constructor must not be wrapped in a
// MethodInfo.
MethodBase* GetMethodBase(const Method& method)
{
    if (method.IsConstructor())
        return GetConstructorInfo(method);
    return GetMethodInfo(method);
}

FieldInfo* GetFieldInfo(const Field& field)
{
    return static_cast<FieldInfo*>(
        GetReflectionObject(&field, kFieldInfoKind, ClassOf<FieldInfo>(), &ReflectionAccess::InitializeField));
}

// At least one accessor must be set, because the initializer dereferences the key. Preferring the
// getter gives a property with both accessors the same key each time.
PropertyInfo* GetPropertyInfo(const PropertyDescription& property)
{
    // Known by its first accessor, which describes it again.
    const Method* key = property.getter != nullptr ? property.getter : property.setter;
    return static_cast<PropertyInfo*>(
        GetReflectionObject(key, kPropertyInfoKind, ClassOf<PropertyInfo>(), &ReflectionAccess::InitializeProperty));
}
}

using namespace corvane;

// MemberInfo and MethodBase are registered as abstract: the lookups above only ask for objects of
// the concrete classes derived from them.
CORVANE_DEFINE_CLASS(System::Reflection::MemberInfo, CoreLibrary, "System.Reflection", "MemberInfo",
                     kClassPublic | kClassAbstract, CORVANE_METHOD(get_Name), CORVANE_METHOD(get_DeclaringType))
CORVANE_DEFINE_CLASS(System::Reflection::ParameterInfo, CoreLibrary, "System.Reflection", "ParameterInfo", kClassPublic,
                     CORVANE_METHOD(get_ParameterType), CORVANE_METHOD(get_Position))
CORVANE_DEFINE_CLASS(System::Reflection::MethodBase, CoreLibrary, "System.Reflection", "MethodBase",
                     kClassPublic | kClassAbstract, CORVANE_METHOD(GetParameters), CORVANE_METHOD(get_IsStatic),
                     CORVANE_METHOD(get_IsPublic))
CORVANE_DEFINE_CLASS(System::Reflection::MethodInfo, CoreLibrary, "System.Reflection", "MethodInfo", kClassPublic,
                     CORVANE_METHOD(get_ReturnType), CORVANE_METHOD(MakeGenericMethod))
CORVANE_DEFINE_CLASS(System::Reflection::ConstructorInfo, CoreLibrary, "System.Reflection", "ConstructorInfo",
                     kClassPublic)
CORVANE_DEFINE_CLASS(System::Reflection::FieldInfo, CoreLibrary, "System.Reflection", "FieldInfo", kClassPublic,
                     CORVANE_METHOD(get_FieldType), CORVANE_METHOD(GetValue), CORVANE_METHOD(SetValue))
CORVANE_DEFINE_CLASS(System::Reflection::PropertyInfo, CoreLibrary, "System.Reflection", "PropertyInfo", kClassPublic,
                     CORVANE_METHOD(get_PropertyType), CORVANE_METHOD(get_CanRead), CORVANE_METHOD(get_CanWrite))
