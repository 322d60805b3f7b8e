#pragma once

#include "Platform/Corvane/DeclarationKit.h"

#include <cstdint>
#include <string>

namespace corvane
{
class String;
}

namespace System
{
// System.Decimal: a 96-bit unsigned coefficient, a power-of-ten scale of 0 to 28 and a sign, in
// the runtime's 16-byte layout (flags, high 32 bits, low 64 bits). Only what prices need: making
// one from an integer or from invariant text, comparing, and invariant text.
struct Decimal
{
    CORVANE_VALUE_TYPE(Decimal)

    static constexpr int32_t kMaxScale = 28;

    static Decimal FromInt64(int64_t value);
    // Invariant text: optional blanks, an optional sign, digits with at most one '.'. Null raises
    // System.ArgumentNullException, other text System.FormatException, a coefficient beyond 96 bits
    // System.OverflowException. Digits beyond the 28th decimal place are rounded half to even.
    static Decimal Parse(corvane::String* text);
    static bool TryParse(corvane::String* text, Decimal& result);

    int32_t get_Scale() const { return static_cast<int32_t>((flags >> 16) & 0xFF); }
    bool IsNegative() const { return (flags & 0x80000000u) != 0; }
    unsigned __int128 Coefficient() const { return (static_cast<unsigned __int128>(hi) << 64) | lo; }

    // Equal in value: 1.50 equals 1.5, and -0 equals 0.
    bool operator==(const Decimal& other) const;
    // The invariant text: '.' as the separator, the scale's digits kept ("1.50"), '-' when negative.
    std::string ToUtf8() const;
    corvane::String* ToString() const;
    // The nearest double (System.Decimal.ToDouble).
    double ToDouble() const;

    uint32_t flags = 0;
    uint32_t hi = 0;
    uint64_t lo = 0;
};
}
