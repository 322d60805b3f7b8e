/*
 * Lists a class's methods, constructors, fields and properties under binding flags, and chooses
 * the method that suits a set of argument classes. The collectors append to the caller's vector
 * and share one visibility test; those that look at base classes go upwards, so derived members
 * come first. Properties are put together from methods named get_ and set_. SelectMethod takes a
 * list of candidates and relies on ParameterAccepts both to rule them out and to rank them.
 */
#include "Platform/Corvane/MemberLookup.h"

#include "Platform/Corvane/ClassOf.h"
#include "Platform/Corvane/Exceptions.h"

#include <cstring>
#include <strings.h>

namespace corvane
{
namespace
{
// Access is a number held in the low three bits, not a set of separate flags, so it has to be
// masked out and compared whole.
constexpr uint16_t kAccessMask = 0x7;
constexpr uint16_t kPrivateAccess = 0x1;
constexpr uint16_t kPublicAccess = 0x6;

// Whether a member of that access and staticness is listed, given the flags and whether it is
// declared by the class asked or by one of its bases.
bool Visible(uint16_t access, bool isStatic, int32_t flags, bool inherited)
{
    // Flags must name a staticness and an access: kBindingPublic without kBindingInstance or
    // kBindingStatic lists nothing.
    if ((flags & (isStatic ? kBindingStatic : kBindingInstance)) == 0)
        return false;
    if ((flags & (access == kPublicAccess ? kBindingPublic : kBindingNonPublic)) == 0)
        return false;
    if (!inherited)
        return true;
    // A base's private members stay out even when kBindingNonPublic is given.
    if ((flags & kBindingDeclaredOnly) != 0 || access == kPrivateAccess)
        return false;
    // Inherited instance members pass here, inherited static ones only on request.
    return !isStatic || (flags & kBindingFlattenHierarchy) != 0;
}

bool IsHiddenBy(const Method& method, const std::vector<const Method*>& derived)
{
    for (const Method* other : derived)
    {
        // Name and parameter list must both agree, so a derived Run() leaves a base's Run(int) in
        // the list.
        if (other->declaringClass != method.declaringClass && strcmp(other->name, method.name) == 0 &&
            other->HasSameParameters(method))
            return true;
    }
    return false;
}

const char* PropertyNameOf(const Method& method)
{
    // The parameter count is part of the test: a get_Item that takes an index is not treated as a
    // property. For get_Speed the result is "Speed", a pointer into the method's own name that
    // lives as long as that does.
    const bool getter = strncmp(method.name, "get_", 4) == 0 && method.GetParameterCount() == 0;
    const bool setter = strncmp(method.name, "set_", 4) == 0 && method.GetParameterCount() == 1;
    return getter || setter ? method.name + 4 : nullptr;
}

// A property is as visible as its most visible accessor.
uint16_t PropertyAccess(const PropertyDescription& property)
{
    // Access levels grow with their values, private (1) to public (6).
    const uint16_t getter = property.getter != nullptr ? property.getter->flags & kAccessMask : 0;
    const uint16_t setter = property.setter != nullptr ? property.setter->flags & kAccessMask : 0;
    // A public getter (6) with a private setter (1) gives 6. A missing accessor counts as 0 and so
    // never wins over a present one.
    return getter > setter ? getter : setter;
}

// The parameters of the first take every argument the second's take.
bool AtLeastAsSpecific(const Method& first, const Method& second)
{
    // Both methods must have the same number of parameters, as second is indexed by first's count;
    // SelectMethod sees to that by dropping candidates of another count.
    for (int i = 0; i < first.GetParameterCount(); ++i)
    {
        // Asks whether second would take an argument of exactly first's class: (String) against
        // (Object) holds, the reverse does not.
        if (!ParameterAccepts(second.parameters[static_cast<size_t>(i)].Resolve(),
                              &first.parameters[static_cast<size_t>(i)].Resolve().GetClass()))
            return false;
    }
    return true;
}
}

bool PropertyDescription::IsStatic() const
{
    // Needs at least one accessor, since the setter is used unchecked when there is no getter.
    return (getter != nullptr ? getter : setter)->IsStatic();
}

bool PropertyDescription::IsPublic() const
{
    return (getter != nullptr && (getter->flags & kAccessMask) == kPublicAccess) ||
           (setter != nullptr && (setter->flags & kAccessMask) == kPublicAccess);
}

const Class& PropertyDescription::GetPropertyClass() const
{
    // A setter is recognised only with exactly one parameter, the value, so index 0 exists and has
    // the property's class.
    return getter != nullptr ? getter->returnType.ResolveClass() : setter->parameters[0].ResolveClass();
}

PropertyDescription DescribePropertyOf(const Method& accessor)
{
    PropertyDescription property{PropertyNameOf(accessor), nullptr, nullptr, accessor.declaringClass};
    for (const Method& method : accessor.declaringClass->GetMethods())
    {
        // Either accessor leads to both. The first letter is enough to tell them apart, as a name
        // is returned only for get_ and set_ methods.
        const char* name = PropertyNameOf(method);
        if (name != nullptr && property.name != nullptr && strcmp(name, property.name) == 0)
            (method.name[0] == 'g' ? property.getter : property.setter) = &method;
    }
    return property;
}

void CollectMethods(const Class& klass, int32_t flags, std::vector<const Method*>& methods)
{
    // What the vector held before the call takes no part in the hiding test.
    const size_t first = methods.size();
    for (const Class* walk = &klass; walk != nullptr; walk = walk->GetParent())
    {
        // A snapshot of what the more derived classes added, which stays fixed while the loop
        // below appends to methods.
        const std::vector<const Method*> derived(methods.begin() + static_cast<ptrdiff_t>(first), methods.end());
        for (const Method& method : walk->GetMethods())
        {
            if (method.IsConstructor() || method.isGenericInstance || strcmp(method.name, ".cctor") == 0)
                continue;
            if (!Visible(method.flags & kAccessMask, method.IsStatic(), flags, walk != &klass))
                continue;
            if (!IsHiddenBy(method, derived))
                methods.push_back(&method);
        }
        if ((flags & kBindingDeclaredOnly) != 0)
            break;
    }
}

void CollectConstructors(const Class& klass, int32_t flags, std::vector<const Method*>& constructors)
{
    for (const Method& method : klass.GetMethods())
    {
        // Only the class's own constructors are looked at, hence inherited is false.
        if (method.IsConstructor() && Visible(method.flags & kAccessMask, method.IsStatic(), flags, false))
            constructors.push_back(&method);
    }
}

void CollectFields(const Class& klass, int32_t flags, std::vector<const Field*>& fields)
{
    for (const Class* walk = &klass; walk != nullptr; walk = walk->GetParent())
    {
        for (const Field& field : walk->GetFields())
        {
            // Fields are not tested for hiding: a base field with the name of a derived one is
            // listed as well, after it.
            if (Visible(field.flags & kAccessMask, field.IsStatic(), flags, walk != &klass))
                fields.push_back(&field);
        }
        if ((flags & kBindingDeclaredOnly) != 0)
            break;
    }
}

void CollectProperties(const Class& klass, int32_t flags, std::vector<PropertyDescription>& properties)
{
    for (const Class* walk = &klass; walk != nullptr; walk = walk->GetParent())
    {
        // Entries from this index on belong to the class being visited; those before it were there
        // already and hide a property of the same name.
        const size_t derivedCount = properties.size();
        for (const Method& method : walk->GetMethods())
        {
            const char* name = PropertyNameOf(method);
            if (name == nullptr)
                continue;
            // Searched anew for each method, because push_back may move the entries and leave an
            // older pointer dangling.
            PropertyDescription* found = nullptr;
            for (size_t i = 0; i < properties.size() && found == nullptr; ++i)
            {
                if (strcmp(properties[i].name, name) == 0)
                    found = &properties[i];
            }
            // A property a derived class declares hides the base's of that name.
            if (found != nullptr && static_cast<size_t>(found - properties.data()) < derivedCount)
                continue;
            // With get_Size and set_Size in one class, the first creates the entry and the second
            // finds it and fills the other side.
            if (found == nullptr)
            {
                properties.push_back(PropertyDescription{name, nullptr, nullptr, walk});
                found = &properties.back();
            }
            (method.name[0] == 'g' ? found->getter : found->setter) = &method;
        }
        // What this class added is kept when its visibility passes the flags.
        for (size_t i = properties.size(); i-- > derivedCount;)
        {
            // This waits until all methods of the class were seen, since the access depends on
            // both accessors. Going backwards, an erase shifts only entries that were already
            // tested.
            if (!Visible(PropertyAccess(properties[i]), properties[i].IsStatic(), flags, walk != &klass))
                properties.erase(properties.begin() + static_cast<ptrdiff_t>(i));
        }
        if ((flags & kBindingDeclaredOnly) != 0)
            break;
    }
}

bool MemberNameMatches(const char* memberName, const char* name, int32_t flags)
{
    return (flags & kBindingIgnoreCase) != 0 ? strcasecmp(memberName, name) == 0 : strcmp(memberName, name) == 0;
}

bool ParameterAccepts(const Type& parameter, const Class* argument)
{
    const Class& expected = parameter.GetClass();
    // A null class stands for a null argument, which only a plain reference parameter can take.
    if (argument == nullptr)
        return !expected.IsValueType() && !parameter.IsByReference();
    if (argument == &expected)
        return true;
    // These take the exact class and nothing else: an Int32 argument is not widened for an Int64
    // parameter.
    if (expected.IsValueType() || parameter.IsByReference())
        return false;
    return &expected == &ClassOf<Object>() || argument->IsSubclassOf(expected, true);
}

const Method* SelectMethod(const std::vector<const Method*>& candidates, const Class* const* argumentClasses, int count)
{
    std::vector<const Method*> applicable;
    for (const Method* candidate : candidates)
    {
        if (candidate->GetParameterCount() != count)
            continue;
        bool accepts = true;
        bool exact = true;
        for (int i = 0; i < count && accepts; ++i)
        {
            const Type& parameter = candidate->parameters[static_cast<size_t>(i)].Resolve();
            accepts = ParameterAccepts(parameter, argumentClasses[i]);
            // A null argument is never exact. With no arguments exact stays true, so the first
            // parameterless candidate is returned.
            exact = exact && &parameter.GetClass() == argumentClasses[i] && !parameter.IsByReference();
        }
        // Ends the search at once; among equal signatures the earlier candidate wins, which in a
        // list from CollectMethods is the more derived one.
        if (exact)
            return candidate;
        if (accepts)
            applicable.push_back(candidate);
    }
    const Method* best = nullptr;
    for (const Method* candidate : applicable)
    {
        bool mostSpecific = true;
        // The winner has to hold against each of the others. For a String argument both (Object)
        // and (String) apply, but only (String) passes here.
        for (const Method* other : applicable)
            mostSpecific = mostSpecific && (other == candidate || AtLeastAsSpecific(*candidate, *other));
        if (mostSpecific)
        {
            if (best != nullptr && !best->HasSameParameters(*candidate))
                RaiseException(CoreLibrary().GetImage(), "System.Reflection", "AmbiguousMatchException",
                               "Ambiguous match found.");
            // Candidates with the same parameter list are no conflict: the first one stays.
            if (best == nullptr)
                best = candidate;
        }
    }
    // Candidates applied but none beat the rest, as with (Object, String) and (String, Object)
    // called with two strings. When nothing applied, the result is null and nothing is raised.
    if (best == nullptr && !applicable.empty())
        RaiseException(CoreLibrary().GetImage(), "System.Reflection", "AmbiguousMatchException",
                       "Ambiguous match found.");
    return best;
}
}
