#pragma once

#include "Platform/Corvane/ClassOf.h"
#include "Platform/Corvane/Object.h"
#include "ScriptAPI/Objects/ObjectConversions.h"

#include <type_traits>

// Typed reads of values that script code holds as objects (stored values, reflected members).

namespace KestrumEngine
{
namespace detail
{
// Raises the null-reference exception for null and the invalid-cast exception unless the box may
// be unboxed as the class: the same class, or an enumeration and its underlying integer type
// either way round.
void RequireUnboxable(corvane::Object* value, const corvane::Class& wanted);
}

// A reference to a T as C++ code holds it: a pointer to its class, or an object for an interface
// (interfaces are metadata only).
template<class T>
using ScriptReference = std::conditional_t<std::is_base_of_v<corvane::Object, T>, T*, corvane::Object*>;

// The value as T: unboxed for value types, strictly converted for class types (T a pointer).
template<class T>
T CastValue(corvane::Object* value)
{
    if constexpr (std::is_pointer_v<T>)
        return StrictCast<std::remove_pointer_t<T>>(value);
    else
    {
        detail::RequireUnboxable(value, corvane::ClassOf<T>());
        return *static_cast<T*>(corvane::Unbox(value));
    }
}
}
