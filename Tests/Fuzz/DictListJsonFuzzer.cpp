// The dictionary-and-list JSON reader from any text. It ends on every input and raises nothing but
// the two errors of a broken \u escape; whatever tree it gives, the writer writes (the nesting
// bound holds on both sides), the text reads back to a tree, and writing that tree gives the same
// text again.
//
// Input: a mode byte (even: the rest is UTF-8 text; odd: the rest is UTF-16 units, so that lone
// surrogates and every unit reach the reader), then the text.

#include "Game/Base/Json/DictListJson.h"
#include "Platform/Corvane/Exceptions.h"
#include "Platform/Corvane/String.h"
#include "Tests/Fuzz/FuzzTarget.h"
#include "Tests/Fuzz/FuzzTextInput.h"
#include "Tests/Support/CorvaneTestSupport.h"
#include "Tests/Support/DictListJsonTestSupport.h"

#include <string>

using kestrum::fuzz::InputReader;
using kestrum::fuzz::Require;

namespace
{
bool IsEscapeError(const corvane::ScriptThrow& thrown)
{
    const std::string name = thrown.GetException()->GetClass().GetName();
    return name == "FormatException" || name == "OverflowException";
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
        tree = DictListJson::Deserialize(json);
    }
    catch (const corvane::ScriptThrow& thrown)
    {
        Require(IsEscapeError(thrown));
        return 0;
    }
    corvane::String* written = DictListJson::Serialize(tree);
    corvane::Object* again = DictListJson::Parse(written);
    Require(tree == nullptr || again != nullptr);
    Require(corvane::String::op_Equality(DictListJson::Serialize(again), written));
    return 0;
}

void WriteFuzzSeeds(kestrum::fuzz::SeedWriter& seeds)
{
    kestrum::test::EnsureCorvaneStarted();
    using kestrum::test::BoxedValue;
    using kestrum::test::Utf8Text;
    kestrum::test::JsonValueDictionary* record = kestrum::test::JsonValueDictionary::New();
    kestrum::test::JsonValueList* numbers = kestrum::test::JsonValueList::New();
    numbers->Add(BoxedValue<int64_t>(-7));
    numbers->Add(BoxedValue(0.1));
    numbers->Add(BoxedValue(1e300));
    numbers->Add(nullptr);
    numbers->Add(BoxedValue(true));
    record->Add(Utf8Text("id"), Utf8Text("caf\u00e9 /\"\\\n\v"));
    record->Add(Utf8Text("numbers"), numbers);
    record->Add(Utf8Text("empty"), kestrum::test::JsonValueDictionary::New());
    seeds.Add("record", kestrum::fuzz::Utf8TextSeed(DictListJson::Serialize(record)->ToUtf8()));

    seeds.Add("lenient", kestrum::fuzz::Utf8TextSeed("{,\"a\":1 \"b\":[,1,,2,] \"a\":truex, 1bc\":007, \"c\":12abc}"));
    seeds.Add("escapes", kestrum::fuzz::Utf8TextSeed("[\"\\u00e9\\ud83d\\ude00\\u0x41\\q\\/\", \"open"));
    seeds.Add("numbers", kestrum::fuzz::Utf8TextSeed("[-5,1e3,1.0e3,9223372036854775808,-,1.5-,-0.0]"));
    seeds.Add("deep", kestrum::fuzz::Utf8TextSeed(std::string(300, '[') + std::string(300, ']')));
    const char16_t loneSurrogate[] = u"[\"\xd800\",\x2028 \x3000 1]";
    seeds.Add("units", kestrum::fuzz::Utf16TextSeed(loneSurrogate));
}
