/*
 * Escapes bytes for URLs and form bodies in a single pass over the input. The text overload turns
 * its string into bytes, runs the byte overload and reads the result back as a string; the byte
 * overload calls Encode with the class's shared tables. Those tables are filled by the class
 * initialiser, which must have run before they are read.
 */
#include "ScriptAPI/Networking/URLTranscoder.h"

#include "Platform/Corvane/ClassInitialization.h"
#include "Platform/Corvane/Exceptions.h"
#include "Platform/Corvane/String.h"
#include "Platform/Corvane/System/Encoding.h"
#include "ScriptAPI/KestrumEngineAssembly.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace KestrumEngine
{
namespace
{
// The array holds the characters without the terminating zero.
corvane::Array<uint8_t>* BytesOf(const char* text)
{
    const size_t length = std::strlen(text);
    auto* bytes = corvane::Array<uint8_t>::New(static_cast<int64_t>(length));
    std::memcpy(bytes->Data(), text, length);
    return bytes;
}

bool Contains(corvane::Array<uint8_t>* set, uint8_t byte)
{
    const uint8_t* first = set->Data();
    return std::find(first, first + set->get_Length(), byte) != first + set->get_Length();
}
}

void URLTranscoder::Initialize()
{
    ucHexChars = BytesOf("0123456789abcdef");
    urlForbidden = BytesOf(kForbiddenCharacters);
    urlEscapeChar = '%';
    urlSpace = '+';
}

corvane::Array<uint8_t>* URLTranscoder::Encode(corvane::Array<uint8_t>* input, uint8_t escapeByte, uint8_t spaceByte,
                                               corvane::Array<uint8_t>* forbidden, corvane::Array<uint8_t>* digits)
{
    corvane::Required(input);
    corvane::Required(forbidden);
    corvane::Required(digits);
    // A half byte ranges from 0 to 15 and indexes the alphabet directly, so a shorter one would be
    // read past its end. Bytes after the sixteenth are ignored.
    if (digits->get_Length() < 16)
        corvane::RaiseException(corvane::CoreLibrary().GetImage(), "System", "ArgumentException",
                                "The digit alphabet needs sixteen bytes");
    std::vector<uint8_t> escaped;
    // A first guess: an escaped byte takes three, so the vector grows further once more than half
    // of the input is escaped.
    escaped.reserve(static_cast<size_t>(input->get_Length()) * 2);
    for (int64_t index = 0; index < input->get_Length(); ++index)
    {
        const uint8_t byte = (*input)[index];
        // Tested before the forbidden set, so a space becomes spaceByte even if the set contains
        // it.
        if (byte == 0x20)
            escaped.push_back(spaceByte);
        else if (byte > 0x20 && byte <= 0x7E && !Contains(forbidden, byte))
            escaped.push_back(byte);
        else
        {
            // The high half comes first: "/" is 0x2F, so digits 2 and 15 give "%2f" with the
            // default tables.
            escaped.push_back(escapeByte);
            escaped.push_back((*digits)[byte >> 4]);
            escaped.push_back((*digits)[byte & 0x0F]);
        }
    }
    auto* result = corvane::Array<uint8_t>::New(static_cast<int64_t>(escaped.size()));
    // An empty vector may have a null data pointer, which memcpy must not be given.
    if (!escaped.empty())
        std::memcpy(result->Data(), escaped.data(), escaped.size());
    return result;
}

corvane::Array<uint8_t>* URLTranscoder::URLEncode(corvane::Array<uint8_t>* bytes)
{
    // Must come before the call below, since the table pointers are null until the initialiser has
    // run.
    corvane::EnsureClassInitialized(corvane::ClassOf<URLTranscoder>());
    return Encode(bytes, urlEscapeChar, urlSpace, urlForbidden, ucHexChars);
}

corvane::String* URLTranscoder::URLEncode(corvane::String* text, System::Text::Encoding* encoding)
{
    corvane::Array<uint8_t>* escaped = URLEncode(corvane::Required(encoding).GetBytes(text));
    // With the default tables the escaped bytes are all printable ASCII, so this decoding loses
    // nothing, whatever encoding made the bytes.
    return System::Text::Encoding::get_ASCII()->GetString(escaped);
}
}

// The cast selects the byte-array overload, as the bare name would be ambiguous.
CORVANE_DEFINE_CLASS(
    KestrumEngine::URLTranscoder, KestrumEngine::KestrumEngineAssembly, "KestrumEngine", "URLTranscoder",
    corvane::kClassNotPublic | corvane::kClassAbstract | corvane::kClassSealed,
    CORVANE_STATIC_FIELD(ucHexChars, corvane::kFieldPublic), CORVANE_STATIC_FIELD(urlForbidden, corvane::kFieldPublic),
    CORVANE_STATIC_FIELD(urlEscapeChar, corvane::kFieldPublic), CORVANE_STATIC_FIELD(urlSpace, corvane::kFieldPublic),
    corvane::WithInitializer(&KestrumEngine::URLTranscoder::Initialize),
    CORVANE_METHOD_NAMED("URLEncode", static_cast<corvane::Array<uint8_t>* (*)(corvane::Array<uint8_t>*)>(
                                          &KestrumEngine::URLTranscoder::URLEncode)))
