#pragma once

#include "Platform/Corvane/Array.h"
#include "Platform/Corvane/String.h"

namespace System
{
// System.Convert: Base64 text of bytes and back.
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
};
}
