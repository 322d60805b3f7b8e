#pragma once

#include "Platform/Corvane/Array.h"
#include "Platform/Corvane/String.h"

namespace corvane
{
class Class;
}

namespace System
{
// System.Convert: Base64 text of bytes and back, and conversions between the primitive types,
// enums and strings with the class library's rules: reals round to the nearest integer (halves to
// even), results outside the target type raise System.OverflowException, text is read and written
// under the invariant culture, and a conversion that does not exist raises
// System.InvalidCastException.
struct Convert
{
    // A null array raises System.ArgumentNullException, a range outside it
    // System.ArgumentOutOfRangeException, text longer than a string can hold
    // System.OutOfMemoryException.
    static corvane::String* ToBase64String(corvane::Array<uint8_t>* bytes);
    static corvane::String* ToBase64String(corvane::Array<uint8_t>* bytes, int32_t offset, int32_t length);
    // White space (space, tab, CR, LF) is skipped; a character outside the alphabet, a length that
    // is not a multiple of four or misplaced padding raises System.FormatException. The text is
    // checked and measured before the bytes are made.
    static corvane::Array<uint8_t>* FromBase64String(corvane::String* text);

    // The value (boxed, a string or null) as the type, boxed. Null becomes null for a reference
    // type and raises System.InvalidCastException for a value type.
    static corvane::Object* ChangeType(corvane::Object* value, const corvane::Class& conversionType);
    static int32_t ToInt32(double value);
    static int32_t ToInt32(int64_t value);
    // Null text is 0.
    static int32_t ToInt32(corvane::String* text);
    static int32_t ToInt32(corvane::Object* value);
    static int64_t ToInt64(double value);
    static int64_t ToInt64(corvane::String* text);
    static int64_t ToInt64(corvane::Object* value);
    static double ToDouble(corvane::String* text);
    static double ToDouble(corvane::Object* value);
    // "True" or "False" in any case, with surrounding spaces; other text raises System.FormatException.
    static bool ToBoolean(corvane::String* text);
    static bool ToBoolean(corvane::Object* value);
    // Null is the empty string.
    static corvane::String* ToString(corvane::Object* value);
};
}
