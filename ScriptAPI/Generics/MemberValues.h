#pragma once

#include "ScriptAPI/Generics/ValueCasts.h"

#include <cstdint>

namespace corvane
{
class String;
}

namespace KestrumEngine
{
// Which member of a target GetMemberValue reads.
enum class MemberValueKind : int32_t
{
    Field = 0,
    Property = 1,
    Method = 2,
};

namespace detail
{
// The boxed value of the target's public member of that name and kind (a method is called without
// arguments). A null target or a missing member raises the null-reference exception.
corvane::Object* GetMemberValueBoxed(corvane::Object* target, corvane::String* name, MemberValueKind kind);
}

// The value of the target's field (kind 0), property (1) or parameterless method's result (2)
// called name, converted as CastValue does; any other kind gives the default of T.
template<class T>
T GetMemberValue(corvane::Object* target, corvane::String* name, int32_t kind)
{
    if (kind < 0 || kind > static_cast<int32_t>(MemberValueKind::Method))
        return T{};
    return CastValue<T>(detail::GetMemberValueBoxed(target, name, static_cast<MemberValueKind>(kind)));
}
}
