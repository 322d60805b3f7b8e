#pragma once

#include <tuple>
#include <type_traits>

// How a record type describes its fields to a key-value store: a static PersistedFields()
// answering a tuple of its fields in declaration order, inherited non-private fields first
// (std::tuple_cat of the base's table and its own). Persist marks a field as kept; PublicField
// names an unmarked public field, which is kept only when the type itself (not a base) declares
// PersistAllPublicOf as its own name. The names are part of the stored keys, so they never change
// once data has been written with them.
//
//   struct HeroRecord
//   {
//       using PersistAllPublicOf = HeroRecord;
//       static auto PersistedFields()
//       {
//           return std::tuple{Persist("Level", &HeroRecord::m_Level), PublicField("Name", &HeroRecord::m_Name)};
//       }
//       int32_t m_Level;
//       corvane::String* m_Name;
//   };
template<class Owner, class Member>
struct PersistedField
{
    using Type = Member;
    const char* name;
    Member Owner::*member;
    // Bears the Persisted mark.
    bool marked;
    bool isPublic;
};

template<class Owner, class Member>
constexpr PersistedField<Owner, Member> Persist(const char* name, Member Owner::*member)
{
    // A marked field is kept whatever its access, so its access is not recorded.
    return PersistedField<Owner, Member>{name, member, true, false};
}

template<class Owner, class Member>
constexpr PersistedField<Owner, Member> PublicField(const char* name, Member Owner::*member)
{
    return PersistedField<Owner, Member>{name, member, false, true};
}

// The type bears PersistAllPublic itself; a base's mark does not carry over to derived types.
template<class T>
concept PersistsAllPublic = requires
{
    typename T::PersistAllPublicOf;
}
&&std::is_same_v<typename T::PersistAllPublicOf, T>;

// Whether the store keeps the field of a record of type T.
template<class T, class Field>
constexpr bool IsPersisted(const Field& field)
{
    return field.marked || (field.isPublic && PersistsAllPublic<T>);
}
