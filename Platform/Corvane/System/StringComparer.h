#pragma once

#include "Platform/Corvane/DeclarationKit.h"
#include "Platform/Corvane/System/EqualityComparer.h"

namespace System
{
// System.StringComparer, as far as the collections use it: OrdinalIgnoreCase compares strings
// unit by unit after Unicode's simple upper-case mapping (the same on every host) and hashes them
// alike, so that a dictionary keyed by it finds "content-type" under "Content-Type".
class StringComparer : public Collections::Generic::EqualityComparer<corvane::String*>
{
    CORVANE_CLASS(StringComparer, Collections::Generic::EqualityComparer<corvane::String*>)

public:
    // One comparer for the process.
    static StringComparer* get_OrdinalIgnoreCase();

    bool Equals(corvane::String* first, corvane::String* second) override;
    int32_t GetHashCode(corvane::String* value) override;
    using corvane::Object::Equals;
    using corvane::Object::GetHashCode;
};
}
