#pragma once

#include "Platform/Corvane/DeclarationKit.h"
#include "Platform/Corvane/String.h"

#include <cstdint>

// A text key qualified by a member of an enumeration; its text form is the member's name, a
// separator and the text.
class TypedKey : public corvane::Object
{
    CORVANE_CLASS(TypedKey, corvane::Object)

    template<class E>
    static TypedKey* New(E kind, corvane::String* text)
    {
        return New(corvane::ClassOf<E>(), static_cast<int64_t>(kind), text);
    }
    static TypedKey* New(const corvane::Class& kindClass, int64_t kind, corvane::String* text);
    corvane::String* ToString();

    static constexpr char kSeparator[] = ":";

    // The enumeration's metadata (static, never collected) and the member's value.
    const corvane::Class* kindClass = nullptr;
    int64_t keyKind = 0;
    corvane::String* text = nullptr;
};
