#pragma once

#include <cstdint>
#include <string>
#include <string_view>

// Number text under the invariant culture: the standard formats (C, D, E, F, G, N, P, R, X, each
// with an optional precision 0-99) and custom patterns ("0.##", "#,##0", "0.0#;(0.0#)", "0.00E+00").
// The process locale is never consulted.
//
// Doubles follow the older desktop profile of the class library: they are taken to 15 significant
// digits before any format rounds them (so 0.1 + 0.2 prints "0.3" and 1.005 with "F2" prints
// "1.01"), "R" gives 15 digits when they read back to the same double and 17 otherwise, and a value
// that rounds to zero loses its minus sign.

namespace corvane
{
class Object;
class String;

// One number of any of the script runtime's numeric types.
struct NumberValue
{
    enum class Kind : uint8_t
    {
        kSigned,
        kUnsigned,
        kSingle,
        kDouble,
    };

    static NumberValue Of(int8_t value) { return Signed(value, 1); }
    static NumberValue Of(int16_t value) { return Signed(value, 2); }
    static NumberValue Of(int32_t value) { return Signed(value, 4); }
    static NumberValue Of(int64_t value) { return Signed(value, 8); }
    static NumberValue Of(uint8_t value) { return Unsigned(value, 1); }
    static NumberValue Of(uint16_t value) { return Unsigned(value, 2); }
    static NumberValue Of(uint32_t value) { return Unsigned(value, 4); }
    static NumberValue Of(uint64_t value) { return Unsigned(value, 8); }
    static NumberValue Of(float value);
    static NumberValue Of(double value);

    Kind kind = Kind::kSigned;
    // Size of the script type in bytes: what "X" prints for a negative integer.
    uint8_t byteSize = 4;
    int64_t signedValue = 0;
    uint64_t unsignedValue = 0;
    double realValue = 0.0;

private:
    static NumberValue Signed(int64_t value, uint8_t size);
    static NumberValue Unsigned(uint64_t value, uint8_t size);
};

// The number formatted with the format (empty: "G"). A standard format letter the number's type
// does not take ("D" or "X" of a real, "R" of an integer, an unknown letter) raises
// System.FormatException.
std::string FormatNumber(const NumberValue& value, std::string_view format);

// The same as script text; a null format is "G".
String* FormatNumberText(const NumberValue& value, String* format);

// Reads a boxed Byte, SByte, Int16, UInt16, Int32, UInt32, Int64, UInt64, Single or Double; false
// for anything else (null included).
bool NumberValueFromBoxed(Object* boxed, NumberValue& value);
}
