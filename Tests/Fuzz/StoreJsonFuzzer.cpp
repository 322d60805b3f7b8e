// The purchasing layer's JSON reader from any text. It ends on every input and raises nothing but
// the format error of a malformed number or \u escape; whatever tree it gives, the writer writes
// (the nesting bound holds on both sides), and the written text reads back to a tree that is
// written the same way again.
//
// Input: a mode byte (even: the rest is UTF-8 text; odd: the rest is UTF-16 units, so that lone
// surrogates and every unit reach the reader), then the text.

#include "Game/Purchasing/Core/StoreJson.h"
#include "Platform/Corvane/Exceptions.h"
#include "Platform/Corvane/String.h"
#include "Tests/Fuzz/FuzzTarget.h"
#include "Tests/Support/CorvaneTestSupport.h"

#include <cstring>
#include <string>

using kestrum::fuzz::Bytes;
using kestrum::fuzz::InputBuilder;
using kestrum::fuzz::InputReader;
using kestrum::fuzz::Require;

namespace
{
corvane::String* TextOf(InputReader& input)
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

Bytes Utf8Seed(const std::string& text)
{
    InputBuilder input;
    input.Put<uint8_t>(0).PutBytes(Bytes(text.begin(), text.end()));
    return input.Get();
}

// A number the writer gives as "Infinity" or "NaN" is no JSON number and does not read back.
bool WritesNonFinite(const std::string& text)
{
    return text.find("Infinity") != std::string::npos || text.find("NaN") != std::string::npos;
}
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    kestrum::test::EnsureCorvaneStarted();
    InputReader input(data, size);
    corvane::String* json = TextOf(input);
    corvane::Object* tree = nullptr;
    try
    {
        tree = StoreJson::Deserialize(json);
    }
    catch (const corvane::ScriptThrow& thrown)
    {
        const std::string name = thrown.GetException()->GetClass().GetName();
        Require(name == "FormatException" || name == "OverflowException");
        return 0;
    }
    if (tree == nullptr)
        return 0;
    corvane::String* written = StoreJson::Serialize(tree);
    Require(written != nullptr);
    if (WritesNonFinite(written->ToUtf8()))
        return 0;
    corvane::Object* again = StoreJson::Deserialize(written);
    Require(again != nullptr);
    Require(corvane::String::op_Equality(StoreJson::Serialize(again), written));
    return 0;
}

void WriteFuzzSeeds(kestrum::fuzz::SeedWriter& seeds)
{
    seeds.Add("products",
              Utf8Seed("[{\"storeSpecificId\":\"gems\",\"metadata\":{\"localizedPriceString\":\"0,99 \\u20ac\","
                       "\"isoCurrencyCode\":\"EUR\",\"localizedPrice\":0.99},\"receipt\":null}]"));
    seeds.Add("lenient", Utf8Seed("{,\"a\":1 \"b\":[,1,,2,] \"a\":truex} tail"));
    seeds.Add("escapes", Utf8Seed("[\"\\u00e9\\ud83d\\ude00\\u 0e9\\q\\/\", \"open"));
    seeds.Add("numbers", Utf8Seed("[-5,1e3,1.0e3,1e999,-0.0,12345678901234567890]"));
    seeds.Add("deep", Utf8Seed(std::string(600, '[') + std::string(600, ']')));
    InputBuilder units;
    const char16_t loneSurrogate[] = u"[\"\xd800\",\x2028 \x3000 1]";
    units.Put<uint8_t>(1).PutBytes(Bytes(reinterpret_cast<const uint8_t*>(loneSurrogate),
                                         reinterpret_cast<const uint8_t*>(loneSurrogate) + sizeof(loneSurrogate) - 2));
    seeds.Add("units", units.Get());
}
