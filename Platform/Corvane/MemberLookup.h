#pragma once

#include "Platform/Corvane/Metadata.h"

#include <vector>

// Finding members of a class by kind, visibility and name, and choosing among overloads by the
// classes of the arguments: what reflection (System/Reflection.h) answers script code with.
//
// Lists come in the runtime's order: the class's own members in declaration order, then each
// base's. From base classes come neither their private members nor, unless the flags flatten
// the hierarchy, their static ones; a base method that a derived class redeclares with the same
// name and parameters is hidden by it.

namespace corvane
{
// The binding flags of reflection, by their values in the class library.
enum BindingFlags : int32_t
{
    kBindingDefault = 0,
    kBindingIgnoreCase = 1,
    kBindingDeclaredOnly = 2,
    kBindingInstance = 4,
    kBindingStatic = 8,
    kBindingPublic = 16,
    kBindingNonPublic = 32,
    kBindingFlattenHierarchy = 64,
    kBindingInvokeMethod = 256,
    kBindingCreateInstance = 512,
    kBindingGetField = 1024,
    kBindingSetField = 2048,
    kBindingGetProperty = 4096,
    kBindingSetProperty = 8192,
};

// What lookups without flags use: public members, instance and static.
constexpr int32_t kBindingDefaultLookup = kBindingInstance | kBindingStatic | kBindingPublic;

// A property: its get_ and set_ accessors (either may be null) under the name they share.
// Accessors that take an index (get_Item(Int32)) make no property here.
struct PropertyDescription
{
    const char* name;
    const Method* getter;
    const Method* setter;
    const Class* declaringClass;

    bool IsStatic() const;
    bool IsPublic() const;
    const Class& GetPropertyClass() const;
};

// The property of an accessor: its name and both accessors of its class.
PropertyDescription DescribePropertyOf(const Method& accessor);

// Methods other than constructors; compiled instantiations of generic methods are reached
// through their definition (Generics.h), not listed.
void CollectMethods(const Class& klass, int32_t flags, std::vector<const Method*>& methods);
// Constructors (".ctor") of the class itself.
void CollectConstructors(const Class& klass, int32_t flags, std::vector<const Method*>& constructors);
void CollectFields(const Class& klass, int32_t flags, std::vector<const Field*>& fields);
void CollectProperties(const Class& klass, int32_t flags, std::vector<PropertyDescription>& properties);

// Names compare ordinally, or ignoring ASCII case with kBindingIgnoreCase.
bool MemberNameMatches(const char* memberName, const char* name, int32_t flags);

// True when an argument of the class (null: a null reference) can be passed for the parameter:
// the same class; for a reference parameter a class deriving from it or implementing it, or any
// value for System.Object.
bool ParameterAccepts(const Type& parameter, const Class* argument);
// The candidate whose parameters take the argument classes: the one whose parameters are
// exactly those classes, else the one more specific than every other that accepts them. Null
// when none accepts them; two equally specific candidates raise
// System.Reflection.AmbiguousMatchException.
const Method* SelectMethod(const std::vector<const Method*>& candidates, const Class* const* argumentClasses,
                           int count);
}
