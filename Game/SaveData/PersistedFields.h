#pragma once

#include <tuple>

// How a record type names the fields a key-value store keeps of it: a static PersistedFields()
// answering a tuple of Persist("Name", &Type::m_Member), in declaration order. The names are part
// of the stored keys, so they never change once data has been written with them.
//
//   static auto PersistedFields() { return std::tuple{Persist("Level", &HeroRecord::m_Level)}; }
template<class Owner, class Member>
struct PersistedField
{
    using Type = Member;
    const char* name;
    Member Owner::*member;
};

template<class Owner, class Member>
constexpr PersistedField<Owner, Member> Persist(const char* name, Member Owner::*member)
{
    return PersistedField<Owner, Member>{name, member};
}
