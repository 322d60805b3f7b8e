#pragma once

#include "Platform/Corvane/Array.h"
#include "Platform/Corvane/DeclarationKit.h"
#include "Platform/Corvane/Object.h"

namespace corvane
{
class String;
}

namespace System::Text
{
class Encoding;
}

namespace KestrumEngine
{
// Percent-escaping of bytes for URLs and form bodies. A space becomes "+"; printable ASCII outside
// the forbidden set stays as it is; every other byte (controls, 0x7F and above, and the forbidden
// characters that carry meaning in a query or a body) becomes "%" and two lower-case hex digits.
class URLTranscoder : public corvane::Object
{
    CORVANE_CLASS(URLTranscoder, corvane::Object)

    static corvane::Array<uint8_t>* URLEncode(corvane::Array<uint8_t>* bytes);
    // The text's bytes in the encoding, escaped, read back as ASCII.
    static corvane::String* URLEncode(corvane::String* text, System::Text::Encoding* encoding);

    // The escaping with any escape byte, space byte, forbidden set and digit alphabet (16 bytes).
    static corvane::Array<uint8_t>* Encode(corvane::Array<uint8_t>* input, uint8_t escapeByte, uint8_t spaceByte,
                                           corvane::Array<uint8_t>* forbidden, corvane::Array<uint8_t>* digits);

    static void Initialize();

    // Set by the class initialiser.
    static inline corvane::Array<uint8_t>* ucHexChars = nullptr;
    static inline corvane::Array<uint8_t>* urlForbidden = nullptr;
    static inline uint8_t urlEscapeChar = '%';
    static inline uint8_t urlSpace = '+';

    // The characters that mean something in a URL, a query or a form body; the engine's own
    // escaping of URL texts uses the same set.
    static constexpr char kForbiddenCharacters[] = "@&;:<>=?\"'/\\!#%+";
};
}
