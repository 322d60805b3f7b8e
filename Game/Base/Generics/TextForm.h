#pragma once

#include "Platform/Corvane/Object.h"
#include "Platform/Corvane/String.h"
#include "Platform/Corvane/System/EnumServices.h"

#include <cstdint>
#include <type_traits>

// The text a value gives of itself, as stored collections write keys and values: an enumeration
// member its name, a flag "True" or "False", a number its invariant digits, a text itself and any
// other object what its ToString returns (which may be null).
namespace TextForm
{
// A null object raises the null-reference exception, as calling its text conversion would.
corvane::String* OfObject(corvane::Object* value);
corvane::String* OfBool(bool value);
corvane::String* OfInt(int32_t value);

template<class T>
corvane::String* Of(T value)
{
    if constexpr (std::is_enum_v<T>)
        return System::EnumServices::ToString<T>(value);
    else if constexpr (std::is_same_v<T, bool>)
        return OfBool(value);
    else if constexpr (std::is_same_v<T, int32_t>)
        return OfInt(value);
    else
        return OfObject(value);
}
}
