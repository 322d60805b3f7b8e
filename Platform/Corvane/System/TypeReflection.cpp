/*
 * Answers reflection queries about the class a Type describes, and reads, writes or invokes its
 * members by name. The shorter overloads fill in default binding flags and call the fuller ones,
 * which collect candidates from m_Class, narrow them by name or by argument classes, and wrap what
 * is left in info objects. A lookup by name alone raises on two matches, whereas one given
 * argument classes leaves the choice to SelectMethod. A member that is not found comes back as
 * null from the lookups but raises from InvokeMember.
 */
#include "Platform/Corvane/CustomAttributes.h"
#include "Platform/Corvane/Exceptions.h"
#include "Platform/Corvane/Generics.h"
#include "Platform/Corvane/Invoke.h"
#include "Platform/Corvane/System/Reflection.h"
#include "Platform/Corvane/System/TypeObject.h"
#include "Platform/Corvane/TypeNames.h"

#include <string>

// System.Type's member lookups and invocation by name (TypeObject.h).

namespace System
{
namespace
{
using corvane::Array;
using corvane::Class;
using corvane::Object;
using corvane::String;
using Reflection::ConstructorInfo;
using Reflection::FieldInfo;
using Reflection::MethodInfo;
using Reflection::PropertyInfo;

// Converts the managed name to UTF-8 for the native comparisons. Raise must not return for a null
// name, because the next statement dereferences it.
std::string RequireName(String* name)
{
    if (name == nullptr)
        corvane::Raise(corvane::CreateArgumentNullException("name"));
    return name->ToUtf8();
}

[[noreturn]] void RaiseAmbiguous()
{
    corvane::RaiseException(corvane::CoreLibrary().GetImage(), "System.Reflection", "AmbiguousMatchException",
                            "Ambiguous match found.");
}

// The NameOf overloads let SingleNamed read names from elements of different shapes: methods and
// fields are listed by pointer, properties by value.
const char* NameOf(const corvane::Method* method)
{
    return method->name;
}

const char* NameOf(const corvane::Field* field)
{
    return field->name;
}

const char* NameOf(const corvane::PropertyDescription& property)
{
    return property.name;
}

// The one element of the list named so, or null; two raise the ambiguity.
template<class Member>
const Member* SingleNamed(const std::vector<Member>& members, const std::string& name, int32_t flags)
{
    // The result points into the caller's vector, which must therefore outlive it unchanged. For a
    // list of pointers it is a pointer to a pointer, which is why GetMethod and GetField
    // dereference it twice.
    const Member* found = nullptr;
    for (const Member& member : members)
    {
        if (!corvane::MemberNameMatches(NameOf(member), name.c_str(), flags))
            continue;
        // The scan goes on after the first hit, since only a full pass proves the name unique.
        // With the overloads Add(int) and Add(string) in the list, the second Add raises here.
        if (found != nullptr)
            RaiseAmbiguous();
        found = &member;
    }
    return found;
}

// Keeps all the matches, unlike SingleNamed, because overloads that share a name are told apart
// afterwards by SelectMethod.
std::vector<const corvane::Method*> MethodsNamed(const Class& klass, const std::string& name, int32_t flags)
{
    std::vector<const corvane::Method*> all;
    corvane::CollectMethods(klass, flags, all);
    std::vector<const corvane::Method*> named;
    for (const corvane::Method* method : all)
    {
        if (corvane::MemberNameMatches(method->name, name.c_str(), flags))
            named.push_back(method);
    }
    return named;
}

// Member is deduced from the vector alone, since remove_pointer_t blocks deduction in the second
// parameter, and Info has to be named by the caller.
template<class Info, class Member>
Array<Info*>* InfoArray(const std::vector<Member>& members, Info* (*make)(const std::remove_pointer_t<Member>&))
{
    // The array gets exactly as many slots as the loop fills, which is what UncheckedAt relies on.
    // An empty list gives an array of length 0, not null.
    auto* infos = Array<Info*>::New(static_cast<int64_t>(members.size()));
    for (size_t i = 0; i < members.size(); ++i)
    {
        // The choice has to be made at compile time: a PropertyDescription held by value is not a
        // pointer to dereference.
        if constexpr (std::is_pointer_v<Member>)
            infos->UncheckedAt(i) = make(*members[i]);
        else
            infos->UncheckedAt(i) = make(members[i]);
    }
    return infos;
}

std::vector<corvane::PropertyDescription> PropertiesOf(const Class& klass, int32_t flags)
{
    std::vector<corvane::PropertyDescription> properties;
    corvane::CollectProperties(klass, flags, properties);
    return properties;
}

// Entry i belongs to argument i. A null argument has no class but keeps its place as nullptr, so a
// string followed by null gives the string's class and then nullptr. A null array counts as no
// arguments.
std::vector<const Class*> ArgumentClasses(Array<Object*>* arguments)
{
    std::vector<const Class*> classes;
    for (size_t i = 0; arguments != nullptr && i < arguments->GetLength(); ++i)
    {
        Object* argument = arguments->UncheckedAt(i);
        classes.push_back(argument != nullptr ? &argument->GetClass() : nullptr);
    }
    return classes;
}

// For a class whose full name is Demo.Box, the kind "Method" and the name "Open" give "Method
// 'Demo.Box.Open' not found."
[[noreturn]] void RaiseMissingMember(const char* exceptionClass, const char* kind, const Class& klass,
                                     const std::string& name)
{
    const std::string text = std::string(kind) + " '" + klass.GetFullName() + "." + name + "' not found.";
    corvane::RaiseException(corvane::CoreLibrary().GetImage(), "System", exceptionClass, text.c_str());
}
}

MethodInfo* Type::GetMethod(String* name)
{
    return GetMethod(name, corvane::kBindingDefaultLookup);
}

MethodInfo* Type::GetMethod(String* name, int32_t flags)
{
    const std::string text = RequireName(name);
    // This list must live until GetMethodInfo has been called, because found points into it.
    std::vector<const corvane::Method*> methods;
    corvane::CollectMethods(*m_Class, flags, methods);
    const corvane::Method* const* found = SingleNamed(methods, text, flags);
    return found != nullptr ? corvane::GetMethodInfo(**found) : nullptr;
}

MethodInfo* Type::GetMethod(String* name, Array<Type*>* types)
{
    // The two null arguments go to parameters that the called overload leaves unnamed and does not
    // use.
    return GetMethod(name, corvane::kBindingDefaultLookup, nullptr, types, nullptr);
}

MethodInfo* Type::GetMethod(String* name, int32_t flags, Object*, Array<Type*>* types, Object*)
{
    const std::string text = RequireName(name);
    // Null types means no signature was given, so the name alone decides and overloads raise the
    // ambiguity. An empty array is not treated this way: it still goes through SelectMethod.
    if (types == nullptr)
        return GetMethod(name, flags);
    const std::vector<const Class*> classes = corvane::ClassesOfTypeArray(types);
    const corvane::Method* found =
        corvane::SelectMethod(MethodsNamed(*m_Class, text, flags), classes.data(), static_cast<int>(classes.size()));
    return found != nullptr ? corvane::GetMethodInfo(*found) : nullptr;
}

Array<MethodInfo*>* Type::GetMethods()
{
    return GetMethods(corvane::kBindingDefaultLookup);
}

Array<MethodInfo*>* Type::GetMethods(int32_t flags)
{
    std::vector<const corvane::Method*> methods;
    corvane::CollectMethods(*m_Class, flags, methods);
    return InfoArray<MethodInfo>(methods, &corvane::GetMethodInfo);
}

FieldInfo* Type::GetField(String* name)
{
    return GetField(name, corvane::kBindingDefaultLookup);
}

FieldInfo* Type::GetField(String* name, int32_t flags)
{
    const std::string text = RequireName(name);
    std::vector<const corvane::Field*> fields;
    corvane::CollectFields(*m_Class, flags, fields);
    const corvane::Field* const* found = SingleNamed(fields, text, flags);
    return found != nullptr ? corvane::GetFieldInfo(**found) : nullptr;
}

Array<FieldInfo*>* Type::GetFields()
{
    return GetFields(corvane::kBindingInstance | corvane::kBindingStatic | corvane::kBindingPublic);
}

Array<FieldInfo*>* Type::GetFields(int32_t flags)
{
    std::vector<const corvane::Field*> fields;
    corvane::CollectFields(*m_Class, flags, fields);
    return InfoArray<FieldInfo>(fields, &corvane::GetFieldInfo);
}

PropertyInfo* Type::GetProperty(String* name)
{
    return GetProperty(name, corvane::kBindingDefaultLookup);
}

PropertyInfo* Type::GetProperty(String* name, int32_t flags)
{
    const std::string text = RequireName(name);
    // The list is kept in a local because found is the address of one of its elements; a temporary
    // handed straight to SingleNamed would be gone before GetPropertyInfo reads it.
    const std::vector<corvane::PropertyDescription> properties = PropertiesOf(*m_Class, flags);
    const corvane::PropertyDescription* found = SingleNamed(properties, text, flags);
    return found != nullptr ? corvane::GetPropertyInfo(*found) : nullptr;
}

Array<PropertyInfo*>* Type::GetProperties()
{
    return GetProperties(corvane::kBindingDefaultLookup);
}

Array<PropertyInfo*>* Type::GetProperties(int32_t flags)
{
    return InfoArray<PropertyInfo>(PropertiesOf(*m_Class, flags), &corvane::GetPropertyInfo);
}

Array<ConstructorInfo*>* Type::GetConstructors()
{
    // The static flag is left out, so static constructors are not asked for.
    return GetConstructors(corvane::kBindingInstance | corvane::kBindingPublic);
}

Array<ConstructorInfo*>* Type::GetConstructors(int32_t flags)
{
    std::vector<const corvane::Method*> constructors;
    corvane::CollectConstructors(*m_Class, flags, constructors);
    return InfoArray<ConstructorInfo>(constructors, &corvane::GetConstructorInfo);
}

ConstructorInfo* Type::GetConstructor(Array<Type*>* types)
{
    // Null is an error here, unlike in GetMethod, because a constructor lookup has no name to fall
    // back on.
    if (types == nullptr)
        corvane::Raise(corvane::CreateArgumentNullException("types"));
    std::vector<const corvane::Method*> constructors;
    corvane::CollectConstructors(*m_Class, corvane::kBindingInstance | corvane::kBindingPublic, constructors);
    const std::vector<const Class*> classes = corvane::ClassesOfTypeArray(types);
    const corvane::Method* found =
        corvane::SelectMethod(constructors, classes.data(), static_cast<int>(classes.size()));
    return found != nullptr ? corvane::GetConstructorInfo(*found) : nullptr;
}

// Tries field access first, then property accessors, and otherwise a plain method call. The action
// is chosen from flags as given, while lookup, the completed copy, only decides which members are
// searched.
Object* Type::InvokeMember(String* name, int32_t flags, Object*, Object* target, Array<Object*>* arguments)
{
    const std::string text = RequireName(name);
    // Without instance or static, the class library looks for both, public ones only.
    int32_t lookup = flags;
    // The two halves are completed independently: flags holding only kBindingNonPublic gain
    // instance and static here, but are not widened to public members below.
    if ((lookup & (corvane::kBindingInstance | corvane::kBindingStatic)) == 0)
        lookup |= corvane::kBindingInstance | corvane::kBindingStatic;
    if ((lookup & (corvane::kBindingPublic | corvane::kBindingNonPublic)) == 0)
        lookup |= corvane::kBindingPublic;
    if ((flags & (corvane::kBindingGetField | corvane::kBindingSetField)) != 0)
    {
        FieldInfo* field = GetField(name, lookup);
        if (field == nullptr)
            RaiseMissingMember("MissingFieldException", "Field", *m_Class, text);
        // Reading wins if both field flags are set, and the arguments are then ignored.
        if ((flags & corvane::kBindingGetField) != 0)
            return field->GetValue(target);
        // This check must come before UncheckedAt(0), which needs an element to be there.
        if (arguments == nullptr || arguments->GetLength() != 1)
            corvane::RaiseException(corvane::CoreLibrary().GetImage(), "System", "ArgumentException",
                                    "Only the field value can be specified to set a field value.");
        field->SetValue(target, arguments->UncheckedAt(0));
        return nullptr;
    }
    std::string methodName = text;
    // Properties are reached through their accessor methods: "Count" becomes "get_Count" for
    // reading or "set_Count" for writing, and reading wins if both flags are set. A missing
    // accessor is reported under the prefixed name.
    if ((flags & corvane::kBindingGetProperty) != 0)
        methodName = "get_" + text;
    else if ((flags & corvane::kBindingSetProperty) != 0)
        methodName = "set_" + text;
    const std::vector<const Class*> classes = ArgumentClasses(arguments);
    const corvane::Method* method = corvane::SelectMethod(MethodsNamed(*m_Class, methodName, lookup), classes.data(),
                                                          static_cast<int>(classes.size()));
    if (method == nullptr)
        RaiseMissingMember("MissingMethodException", "Method", *m_Class, methodName);
    return corvane::GetMethodInfo(*method)->Invoke(target, arguments);
}

Array<Object*>* Type::GetCustomAttributes(bool inherit)
{
    return GetCustomAttributes(nullptr, inherit);
}

Array<Object*>* Type::GetCustomAttributes(Type* attributeType, bool inherit)
{
    const Class* filter = attributeType != nullptr ? attributeType->GetDescribedClass() : nullptr;
    std::vector<corvane::AttributeDescription> attributes;
    // Attributes of the class itself come first, then those of its parents going upwards. Without
    // inherit the step yields null, so the loop ends after one class.
    for (const Class* walk = m_Class; walk != nullptr; walk = inherit ? walk->GetParent() : nullptr)
        attributes.insert(attributes.end(), walk->GetAttributes().begin(), walk->GetAttributes().end());
    return corvane::NewCustomAttributeArray(&attributes, filter);
}

bool Type::IsDefined(Type* attributeType, bool inherit)
{
    if (attributeType == nullptr)
        corvane::Raise(corvane::CreateArgumentNullException("attributeType"));
    for (const Class* walk = m_Class; walk != nullptr; walk = inherit ? walk->GetParent() : nullptr)
    {
        for (const corvane::AttributeDescription& description : walk->GetAttributes())
        {
            // An attribute whose class derives from attributeType counts as well. The descriptions
            // are enough for the answer, so no attribute array is built.
            if (description.attributeClass().IsSubclassOf(*attributeType->GetDescribedClass(), true))
                return true;
        }
    }
    return false;
}

Type* Type::GetType(String* name)
{
    return GetType(name, false);
}

Type* Type::GetType(String* name, bool throwOnError)
{
    const std::string text = RequireName(name);
    const Class* klass = corvane::FindClassByTypeName(text.c_str());
    // throwOnError covers only a name for which no class is found; a null name raises either way.
    if (klass == nullptr && throwOnError)
    {
        const std::string message = "Could not load type '" + text + "'.";
        corvane::RaiseException(corvane::CoreLibrary().GetImage(), "System", "TypeLoadException", message.c_str());
    }
    return klass != nullptr ? From(*klass) : nullptr;
}
}
