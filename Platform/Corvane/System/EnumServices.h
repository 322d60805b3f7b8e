#pragma once

#include "Platform/Corvane/Array.h"
#include "Platform/Corvane/String.h"
#include "Platform/Corvane/System/BaseTypes.h"

#include <string>

namespace System
{
// System.FlagsAttribute: an enum that carries it prints and parses combined values as "A, B".
class FlagsAttribute : public Attribute
{
    CORVANE_CLASS(FlagsAttribute, Attribute)
};

// The static services of System.Enum, over an enum's class (its literal fields) and values widened
// to int64. A class that is not an enum raises System.ArgumentException.
struct EnumServices
{
    // Names, "A, B" lists of names (their values combined) or integer text; spaces around items are
    // ignored. Unknown names raise System.ArgumentException, integer text beyond the underlying type
    // System.OverflowException, null System.ArgumentNullException.
    static int64_t Parse(const corvane::Class& enumClass, corvane::String* text, bool ignoreCase = false);
    static bool TryParse(const corvane::Class& enumClass, corvane::String* text, bool ignoreCase, int64_t& value);
    // Names and values in the order of the values read as unsigned numbers.
    static corvane::Array<corvane::String*>* GetNames(const corvane::Class& enumClass);
    static corvane::ArrayBase* GetValues(const corvane::Class& enumClass);
    // The value is a boxed value of the enum or its underlying type, or a name (case-sensitive);
    // another type raises System.ArgumentException.
    static bool IsDefined(const corvane::Class& enumClass, corvane::Object* value);
    // The name; for a [Flags] enum the names of the bits set, "A, B"; else the number.
    static std::string Format(const corvane::Class& enumClass, int64_t value);
    static corvane::String* ToString(const corvane::Class& enumClass, int64_t value);

    template<class E>
    static E Parse(corvane::String* text, bool ignoreCase = false)
    {
        return static_cast<E>(Parse(corvane::ClassOf<E>(), text, ignoreCase));
    }
    template<class E>
    static corvane::String* ToString(E value)
    {
        return ToString(corvane::ClassOf<E>(), static_cast<int64_t>(value));
    }
};
}
