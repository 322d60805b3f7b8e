#pragma once

#include <cstddef>
#include <cstdint>

// UTF-8 to UTF-16 conversion of script text and the engine's UTF-16 strings.

// Result of Utf8ToUtf16.
enum Utf8ConversionResult
{
    kUtf8ConversionOK = 0,
    // The input ends inside a sequence; the input position is left at its lead byte.
    kUtf8ConversionSourceExhausted = 1,
    // A malformed sequence (or, in the strict mode, a code point that UTF-16 text cannot hold
    // here); the input position is left at its lead byte.
    kUtf8ConversionSourceIllegal = 3,
};

// True when the length bytes (1 to 4) at source form one well-formed UTF-8 sequence: a lead byte
// whose sequence has exactly that length, followed by its continuation bytes.
bool IsLegalUtf8Sequence(const uint8_t* source, int length);

// Converts [*source, sourceEnd) to UTF-16 at *target, advancing both. The output is not bounded:
// the caller's buffer holds one unit per input byte, which is always enough. Every code point
// is written as one unit: surrogate code points and code points above U+FFFF become 0xFFFD
// (above U+FFFF in both modes; surrogates only when lenient, else they are illegal).
Utf8ConversionResult Utf8ToUtf16(const uint8_t** source, const uint8_t* sourceEnd, uint16_t** target, bool lenient);

// Converts byteLength bytes of UTF-8 leniently into output (room for byteLength units) and sets
// unitCount to the number of units written, also when the text ends inside a sequence. On a
// malformed sequence unitCount becomes 0 and the answer is false.
bool ConvertUTF8toUTF16(const char* utf8, size_t byteLength, uint16_t* output, size_t& unitCount);

// Result of ConvertUTF16ToUTF8.
enum Utf16ConversionResult
{
    kUtf16ConversionOK = 0,
    // The target has no room for the next code point; both positions stay before it.
    kUtf16ConversionTargetExhausted = 2,
    // Strict mode met a surrogate without its partner; both positions stay before it.
    kUtf16ConversionSourceIllegal = 3,
};

// Converts [*source, sourceEnd) to UTF-8 at [*target, targetEnd), advancing both. A surrogate
// pair becomes one four-byte sequence; an unpaired surrogate is an error in strict mode and, when
// lenient, is written as its own three-byte sequence.
Utf16ConversionResult ConvertUTF16ToUTF8(const uint16_t** source, const uint16_t* sourceEnd, uint8_t** target,
                                         uint8_t* targetEnd, bool lenient);

// Converts unitCount UTF-16 units leniently into output (4 bytes per unit always suffice) and sets
// byteCount to the bytes written. False, with byteCount 0, when the output is too small: the text
// is then not converted.
bool ConvertUTF16toUTF8Text(const uint16_t* units, size_t unitCount, char* output, size_t outputSize,
                            size_t& byteCount);
