#pragma once

#include "Platform/Corvane/Handle.h"
#include "Platform/Corvane/String.h"

#include <cstdint>
#include <cstring>
#include <type_traits>

// Equality and hashing of the generic collections. Each collection takes an optional comparer
// object; without one it uses the default rules here, inlined: integers, characters and enums by
// value, floating-point values as their Equals does (NaN equals NaN, 0 equals -0), strings
// ordinally, other objects through their Equals and GetHashCode (reference identity unless
// overridden), and other plain value records by their bytes (what the class library's value-type
// equality does for records without references).
namespace System::Collections::Generic
{
// A hash of the string's UTF-16 units keyed with a secret chosen at start-up, so that keys read
// from files or the network cannot be crafted to collide in every process.
int32_t SeededStringHash(const char16_t* units, size_t count);

template<class T>
constexpr bool kHasDefaultEquality = std::is_arithmetic_v<T> || std::is_enum_v<T> ||
                                     (std::is_pointer_v<T> &&
                                      std::is_base_of_v<corvane::Object, std::remove_pointer_t<T>>) ||
                                     (std::is_class_v<T> && std::is_trivially_copyable_v<T>);

// The bytes of a value record, hashed (FNV-1a); records are small.
int32_t HashBytes(const void* bytes, size_t size);

template<class T>
bool DefaultEquals(T first, T second)
{
    static_assert(kHasDefaultEquality<T>, "this element type needs an equality comparer");
    if constexpr (std::is_floating_point_v<T>)
        return first == second || (first != first && second != second);
    else if constexpr (std::is_same_v<T, corvane::String*>)
        return first == second || (first != nullptr && second != nullptr && first->GetLength() == second->GetLength() &&
                                   memcmp(first->GetChars(), second->GetChars(),
                                          static_cast<size_t>(first->GetLength()) * sizeof(char16_t)) == 0);
    else if constexpr (std::is_pointer_v<T>)
        return first == second || (first != nullptr && second != nullptr && first->Equals(second));
    else if constexpr (std::is_class_v<T>)
        return memcmp(&first, &second, sizeof(T)) == 0;
    else
        return first == second;
}

template<class T>
int32_t DefaultHashCode(T value)
{
    static_assert(kHasDefaultEquality<T>, "this element type needs an equality comparer");
    if constexpr (std::is_floating_point_v<T>)
    {
        if (value == 0 || value != value) // both zeros and every NaN hash alike, as they compare equal
            return value == 0 ? 0 : -1;
        using Bits = std::conditional_t<sizeof(T) == 8, uint64_t, uint32_t>;
        Bits bits;
        memcpy(&bits, &value, sizeof bits);
        return static_cast<int32_t>(static_cast<uint32_t>(bits) ^ static_cast<uint32_t>(uint64_t(bits) >> 32));
    }
    else if constexpr (std::is_same_v<T, corvane::String*>)
        return value != nullptr ? SeededStringHash(value->GetChars(), static_cast<size_t>(value->GetLength())) : 0;
    else if constexpr (std::is_pointer_v<T>)
        return value != nullptr ? value->GetHashCode() : 0;
    else if constexpr (std::is_class_v<T>)
        return HashBytes(&value, sizeof(T));
    else
    {
        const auto bits = static_cast<uint64_t>(value);
        return static_cast<int32_t>(static_cast<uint32_t>(bits) ^ static_cast<uint32_t>(bits >> 32));
    }
}

// System.Collections.Generic.EqualityComparer`1: a comparer object a collection can be made with.
// Subclasses override both members consistently: equal values must hash alike.
class EqualityComparerDefinition : public corvane::Object
{
    CORVANE_CLASS(EqualityComparerDefinition, corvane::Object)
};
class ComparerDefinition : public corvane::Object
{
    CORVANE_CLASS(ComparerDefinition, corvane::Object)
};
class DefaultEqualityComparerDefinition : public corvane::Object
{
    CORVANE_CLASS(DefaultEqualityComparerDefinition, corvane::Object)
};

template<class T>
class DefaultEqualityComparer;

namespace detail
{
// The class of a generic comparer instance, which declares no members of its own.
template<class Self, class Definition, class T>
const corvane::Class& ComparerClass(const char* name, uint32_t flags)
{
    static const corvane::Class& klass = corvane::detail::BuildReferenceClass<Self>(
        &corvane::CoreLibrary().GetImage(), "System.Collections.Generic", name, flags,
        [](corvane::detail::ClassBuilder&) {},
        corvane::detail::GenericInstanceOf{&corvane::ClassOf<Definition>(), {corvane::TypeOf<T>()}});
    return klass;
}
}

template<class T>
class EqualityComparer : public corvane::Object
{
public:
    using CorvaneSelf = EqualityComparer<T>;
    using Super = corvane::Object;
    static const corvane::Class& CorvaneStaticClass()
    {
        return detail::ComparerClass<EqualityComparer, EqualityComparerDefinition, T>(
            "EqualityComparer`1", corvane::kClassPublic | corvane::kClassAbstract | corvane::kClassSerializable);
    }

    // The comparer of the default rules, one per element type (kept for the process).
    static EqualityComparer* get_Default();

    virtual bool Equals(T first, T second) { return DefaultEquals(first, second); }
    virtual int32_t GetHashCode(T value) { return DefaultHashCode(value); }
    using corvane::Object::Equals;
    using corvane::Object::GetHashCode;
};

// The concrete comparer behind EqualityComparer<T>.Default.
template<class T>
class DefaultEqualityComparer final : public EqualityComparer<T>
{
public:
    using CorvaneSelf = DefaultEqualityComparer<T>;
    using Super = EqualityComparer<T>;
    static const corvane::Class& CorvaneStaticClass()
    {
        return detail::ComparerClass<DefaultEqualityComparer, DefaultEqualityComparerDefinition, T>(
            "ObjectEqualityComparer`1", corvane::kClassSealed | corvane::kClassSerializable);
    }
};

template<class T>
EqualityComparer<T>* EqualityComparer<T>::get_Default()
{
    // Held through a handle that is never released: native statics are not scanned.
    static const corvane::Handle<EqualityComparer>& comparer = *new corvane::Handle<EqualityComparer>(
        static_cast<EqualityComparer*>(corvane::NewObject(corvane::ClassOf<DefaultEqualityComparer<T>>())));
    return comparer.Get();
}

// System.Collections.Generic.Comparer`1: an ordering a sort or a search can be given.
template<class T>
class Comparer : public corvane::Object
{
public:
    using CorvaneSelf = Comparer<T>;
    using Super = corvane::Object;
    static const corvane::Class& CorvaneStaticClass()
    {
        return detail::ComparerClass<Comparer, ComparerDefinition, T>(
            "Comparer`1", corvane::kClassPublic | corvane::kClassAbstract | corvane::kClassSerializable);
    }

    virtual int32_t Compare(T first, T second) = 0;
};

// Ordinal comparison by UTF-16 unit with null first.
int32_t CompareOrdinalUnits(corvane::String* first, corvane::String* second);

// Ordering without a comparer: numbers and enums by value (NaN before every number), strings as
// the default string comparer orders them, by the culture (String::Compare: a, A, b, B) with null
// first. Equality and hashing of strings stay ordinal.
template<class T>
int32_t DefaultCompare(T first, T second)
{
    if constexpr (std::is_same_v<T, corvane::String*>)
        return corvane::String::Compare(first, second);
    else
    {
        static_assert(std::is_arithmetic_v<T> || std::is_enum_v<T>, "this element type needs a comparer");
        if constexpr (std::is_floating_point_v<T>)
        {
            if (first != first)
                return second != second ? 0 : -1;
            if (second != second)
                return 1;
        }
        return first < second ? -1 : (second < first ? 1 : 0);
    }
}
}
