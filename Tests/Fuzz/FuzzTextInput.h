#pragma once

#include "Platform/Corvane/String.h"
#include "Tests/Fuzz/FuzzTarget.h"

#include <cstring>
#include <string>

namespace kestrum::fuzz
{
// The text of a text reader's input: a mode byte (even: the rest is UTF-8 text; odd: the rest is
// UTF-16 units, so that lone surrogates and every unit reach the reader), then the text.
inline corvane::String* TextOfInput(InputReader& input)
{
    const bool units = input.Take<uint8_t>() % 2 == 1;
    const Bytes bytes = input.TakeRest();
    if (!units)
        return corvane::String::New(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    std::u16string text(bytes.size() / 2, u'\0');
    if (!text.empty())
        memcpy(text.data(), bytes.data(), text.size() * sizeof(char16_t));
    return corvane::String::NewUtf16(text.data(), text.size());
}

// A seed of UTF-8 text for such a reader.
inline Bytes Utf8TextSeed(const std::string& text)
{
    InputBuilder input;
    input.Put<uint8_t>(0).PutText(text);
    return input.Get();
}

// A seed of UTF-16 units (without the closing zero of a literal).
template<size_t N>
Bytes Utf16TextSeed(const char16_t (&units)[N])
{
    InputBuilder input;
    input.Put<uint8_t>(1).PutBytes(units, (N - 1) * sizeof(char16_t));
    return input.Get();
}
}
