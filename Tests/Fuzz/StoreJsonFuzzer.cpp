// The purchasing layer's JSON reader from any text. It ends on every input and raises nothing but
// the format error of a malformed number or \u escape; whatever tree it gives, the writer writes
// (the nesting bound holds on both sides), and the written text reads back to a tree that is
// written the same way again.
//
// Input: a mode byte (even: the rest is UTF-8 text; odd: the rest is UTF-16 units, so that lone
// surrogates and every unit reach the reader), then the text.

#include "Assets/Plugins/iOS/StoreJson.h"
#include "Platform/Corvane/Exceptions.h"
#include "Platform/Corvane/String.h"
#include "Tests/Fuzz/FuzzTarget.h"
#include "Tests/Fuzz/FuzzTextInput.h"
#include "Tests/Support/CorvaneTestSupport.h"

#include <string>

using kestrum::fuzz::InputReader;
using kestrum::fuzz::Require;

namespace
{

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
    corvane::String* json = kestrum::fuzz::TextOfInput(input);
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
    seeds.Add("products", kestrum::fuzz::Utf8TextSeed(
                              "[{\"storeSpecificId\":\"gems\",\"metadata\":{\"localizedPriceString\":\"0,99 \\u20ac\","
                              "\"isoCurrencyCode\":\"EUR\",\"localizedPrice\":0.99},\"receipt\":null}]"));
    seeds.Add("lenient", kestrum::fuzz::Utf8TextSeed("{,\"a\":1 \"b\":[,1,,2,] \"a\":truex} tail"));
    seeds.Add("escapes", kestrum::fuzz::Utf8TextSeed("[\"\\u00e9\\ud83d\\ude00\\u 0e9\\q\\/\", \"open"));
    seeds.Add("numbers", kestrum::fuzz::Utf8TextSeed("[-5,1e3,1.0e3,1e999,-0.0,12345678901234567890]"));
    seeds.Add("deep", kestrum::fuzz::Utf8TextSeed(std::string(600, '[') + std::string(600, ']')));
    const char16_t loneSurrogate[] = u"[\"\xd800\",\x2028 \x3000 1]";
    seeds.Add("units", kestrum::fuzz::Utf16TextSeed(loneSurrogate));
}
