#pragma once

#include "Game/Base/GameAssembly.h"
#include "Platform/Corvane/Assembly.h"
#include "Platform/Corvane/Handle.h"
#include "Platform/Corvane/System/EqualityComparer.h"

#include <cstdint>
#include <type_traits>

class EnumEqualityComparerDefinition : public corvane::Object
{
    CORVANE_CLASS(EnumEqualityComparerDefinition, corvane::Object)
};

// Equality of the members of a game enumeration by their numeric value, hashed as that value:
// what the dictionaries keyed by an enumeration use instead of the general default rules.
template<class T>
class EnumEqualityComparer final : public System::Collections::Generic::EqualityComparer<T>
{
    static_assert(std::is_enum_v<T>);

public:
    using CorvaneSelf = EnumEqualityComparer<T>;
    using Super = System::Collections::Generic::EqualityComparer<T>;
    static const corvane::Class& CorvaneStaticClass()
    {
        static const corvane::Class& klass = corvane::detail::BuildReferenceClass<EnumEqualityComparer>(
            &GameAssembly().GetImage(), "", "EnumEqualityComparer`1", corvane::kClassSealed,
            [](corvane::detail::ClassBuilder&) {},
            corvane::detail::GenericInstanceOf{&corvane::ClassOf<EnumEqualityComparerDefinition>(),
                                               {corvane::TypeOf<T>()}});
        return klass;
    }

    bool Equals(T first, T second) override { return first == second; }
    int32_t GetHashCode(T value) override { return static_cast<int32_t>(value); }
    using corvane::Object::Equals;
    using corvane::Object::GetHashCode;
};

// The one stateless comparer of each game enumeration, made on first use and kept.
struct EnumComparers
{
    template<class T>
    static System::Collections::Generic::EqualityComparer<T>* For()
    {
        // Held through a handle that is never released: native statics are not scanned.
        static const corvane::Handle<EnumEqualityComparer<T>>& comparer = *new corvane::Handle<EnumEqualityComparer<T>>(
            static_cast<EnumEqualityComparer<T>*>(corvane::NewObject(corvane::ClassOf<EnumEqualityComparer<T>>())));
        return comparer.Get();
    }
};

// The comparers the game's integer-keyed stored collections share.
struct SharedComparers
{
    // Two ids are equal when their values are; the hash is the value.
    static System::Collections::Generic::EqualityComparer<int32_t>* get_IntComparer()
    {
        return System::Collections::Generic::EqualityComparer<int32_t>::get_Default();
    }
};
