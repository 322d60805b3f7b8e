#pragma once

#include "Platform/Corvane/Array.h"
#include "Platform/Corvane/DeclarationKit.h"
#include "Platform/Corvane/String.h"

#include <string>
#include <string_view>

namespace System
{
// System.Guid: 128 bits in the class library's field layout (the first three fields are stored
// little-endian in ToByteArray).
struct Guid
{
    CORVANE_VALUE_TYPE(Guid)

    // A version-4 identifier from the system's cryptographic random source.
    static Guid NewGuid();
    static Guid get_Empty() { return Guid{}; }
    // "D" ("xxxxxxxx-xxxx-xxxx-xxxx-xxxxxxxxxxxx"), "N" (32 digits), "B" (braces) or "P"
    // (parentheses), any case; anything else raises System.FormatException, null
    // System.ArgumentNullException.
    static Guid Parse(corvane::String* text);
    static bool TryParse(corvane::String* text, Guid& result);
    // The same formats, lower-case hexadecimal; empty is "D".
    std::string Format(std::string_view format) const;
    corvane::String* ToString(corvane::String* format = nullptr) const;
    corvane::Array<uint8_t>* ToByteArray() const;

    bool operator==(const Guid& other) const = default;

    int32_t _a;
    int16_t _b;
    int16_t _c;
    uint8_t _d, _e, _f, _g, _h, _i, _j, _k;
};
}
