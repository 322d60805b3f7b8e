/*
 * Checks the JSON reader and writer of StoreJson against each other and against fixed texts. Most
 * reader cases go through ReadBack, which reads a text and writes the resulting tree again, while
 * the writer has its own cases built from boxed values and collections. The remaining tests pin
 * down the value types, the split between a null result and a raised exception, and the nesting
 * limit that holds for both directions.
 */
#include "Assets/Plugins/iOS/StoreJson.h"
#include "Platform/Corvane/String.h"
#include "Platform/Corvane/System/Decimal.h"
#include "Platform/Corvane/System/GenericDictionary.h"
#include "Platform/Corvane/System/GenericList.h"
#include "ScriptAPI/Objects/ObjectConversions.h"
#include "Tests/Support/ScriptApiTestSupport.h"

#include <gtest/gtest.h>

#include <string>

namespace StoreJsonTests
{
using kestrum::test::RaisedExceptionName;
using ValueMap = System::Collections::Generic::Dictionary<corvane::String*, corvane::Object*>;
using TextMap = System::Collections::Generic::Dictionary<corvane::String*, corvane::String*>;
using ValueList = System::Collections::Generic::List<corvane::Object*>;

corvane::String* Text(const std::u16string& text)
{
    return corvane::String::NewUtf16(text.data(), text.size());
}

// The template argument decides the class of the box, and with it the written form:
// Boxed<double>(5) is written as 5, Boxed<int32_t>(5) as "5".
template<class T>
corvane::Object* Boxed(T value)
{
    return corvane::Box(corvane::ClassOf<T>(), &value);
}

// The tree read from the text, written back ("null" for none); the writer is checked apart.
std::string ReadBack(const std::u16string& json)
{
    // A failed read and a JSON null both give a null tree, which is written as "null", so the
    // cases cannot tell them apart. A null from the writer itself shows as "(unwritable)".
    corvane::String* written = StoreJson::Serialize(StoreJson::Deserialize(Text(json)));
    return written != nullptr ? written->ToUtf8() : "(unwritable)";
}

class StoreJsonTest : public kestrum::test::ScriptMathTest
{
};

TEST_F(StoreJsonTest, ReaderCases)
{
    struct Case
    {
        const char16_t* json;
        const char* read;
    };
    // Commas between elements are optional and may repeat, and text after the first complete value
    // is ignored. A repeated key keeps its first position and takes the last value. An unknown
    // escape such as \q loses both characters, giving "ab". Unclosed containers and strings, keys
    // without a colon and literals in the wrong case end the whole read with null.
    const Case cases[] = {
        {u"[1,,2,]", "[1,2]"},
        {u"[1 2]", "[1,2]"},
        {u"[,1]", "[1]"},
        {u"{\"a\":1} trailing {", "{\"a\":1}"},
        {u"{\"a\":1,\"b\":2,\"a\":3}", "{\"a\":3,\"b\":2}"},
        {u"{\"a\":1 \"b\":true}", "{\"a\":1,\"b\":true}"},
        {u"[1,[2,[3]]", "null"},
        {u"{\"a\":[1}", "null"},
        {u"[", "null"},
        {u"\"\\u00e9\"", "\"\\u00e9\""},
        {u"\"\\ud83d\\ude00\"", "\"\\ud83d\\ude00\""},
        {u"\"a\\qb\"", "\"ab\""},
        {u"\"\\\"\\\\\\/\\b\\f\\n\\r\\t\"", "\"\\\"\\\\/\\b\\f\\n\\r\\t\""},
        {u"[true,false,null]", "[true,false,null]"},
        {u"True", "null"},
        {u"[NULL]", "null"},
        {u" -2.5e1 ", "-25"},
        {u"null", "null"},
        {u"", "null"},
        {u"\"open", "null"},
        {u"{\"a\" 1}", "null"},
        {u"{1:2}", "null"},
        {u"\"\\u12\"", "null"},
    };
    for (const Case& entry : cases)
        EXPECT_EQ(ReadBack(entry.json), entry.read) << Text(entry.json)->ToUtf8();
    // Tested directly because ReadBack takes a std::u16string and cannot pass a null string.
    EXPECT_EQ(StoreJson::Deserialize(nullptr), nullptr);
}

TEST_F(StoreJsonTest, ReaderValuesHaveTheirPlainTypes)
{
    auto* members =
        KestrumEngine::SoftCast<ValueMap>(StoreJson::Deserialize(Text(u"{\"n\":5,\"l\":[\"x\"],\"b\":true}")));
    // The cast gives null for an object of another type, so the test stops here before using the
    // pointer.
    ASSERT_NE(members, nullptr);
    EXPECT_EQ(&members->get_Item(Text(u"n"))->GetClass(), &corvane::ClassOf<double>()) << "integers are doubles";
    EXPECT_NE(KestrumEngine::SoftCast<ValueList>(members->get_Item(Text(u"l"))), nullptr);
    EXPECT_EQ(&members->get_Item(Text(u"b"))->GetClass(), &corvane::ClassOf<bool>());
    auto* list = KestrumEngine::SoftCast<ValueList>(StoreJson::Deserialize(Text(u"[1,2]")));
    ASSERT_NE(list, nullptr);
    // Index 1 is the second element. It is unboxed as a double, which holds only because the
    // reader stores integers as doubles too.
    EXPECT_EQ(*static_cast<double*>(corvane::Unbox(list->get_Item(1))), 2.0);
}

TEST_F(StoreJsonTest, MalformedNumbersAndEscapesRaiseFormatErrors)
{
    for (const char16_t* json : {u"-", u"[1e]", u"[1.2.3]", u"\"\\u00zz\""})
        EXPECT_EQ(RaisedExceptionName([&] { StoreJson::Deserialize(Text(json)); }), "FormatException")
            << Text(json)->ToUtf8();
    EXPECT_EQ(ReadBack(u"\"\\u 0e9\""), "\"\\u00e9\"") << "blanks inside the four digits are tolerated";
}

TEST_F(StoreJsonTest, NestingBeyondTheLimitGivesNullOnBothSides)
{
    // Builds matched brackets, so nested(2) is "[[]]" and the depth is the sole reason for a
    // refusal.
    const auto nested = [](int depth) { return std::u16string(depth, u'[') + std::u16string(depth, u']'); };
    EXPECT_NE(StoreJson::Deserialize(Text(nested(StoreJson::kMaxDepth))), nullptr);
    EXPECT_EQ(StoreJson::Deserialize(Text(nested(StoreJson::kMaxDepth + 1))), nullptr);
    EXPECT_EQ(StoreJson::Deserialize(Text(nested(200000))), nullptr) << "no stack exhaustion";
    ValueList* loop = ValueList::New();
    // A list that contains itself has no end for the writer, so the depth limit is what stops the
    // walk.
    loop->Add(loop);
    EXPECT_EQ(StoreJson::Serialize(loop), nullptr);
}

TEST_F(StoreJsonTest, WriterCases)
{
    ValueMap* members = ValueMap::New();
    members->Add(Text(u"i"), Boxed<int32_t>(5));
    members->Add(Text(u"d"), Boxed<double>(5));
    members->Add(Text(u"f"), Boxed<double>(0.25));
    members->Add(Text(u"m"), Boxed(System::Decimal::Parse(Text(u"1.50"))));
    members->Add(Text(u"c"), Boxed<char16_t>(u'x'));
    members->Add(Text(u"t"), Text(u"caf\u00e9\t/\"\x7f"));
    members->Add(Text(u"n"), nullptr);
    members->Add(Text(u"b"), Boxed(false));
    auto* array = corvane::Array<corvane::String*>::New(1);
    (*array)[0] = Text(u"a");
    members->Add(Text(u"a"), array);
    TextMap* texts = TextMap::New();
    texts->Add(Text(u"k"), Text(u"v"));
    texts->Add(Text(u"z"), nullptr);
    members->Add(Text(u"s"), texts);
    EXPECT_EQ(StoreJson::Serialize(members)->ToUtf8(),
              R"({"i":"5","d":5,"f":0.25,"m":"1.50","c":"x","t":"caf\u00e9\t/\"\u007f","n":null,"b":false,)"
              R"("a":["a"],"s":{"k":"v","z":null}})");
}

TEST_F(StoreJsonTest, UnsupportedValuesFailTheWholeWrite)
{
    // One unsupported value makes the whole result null instead of being skipped, whether it sits
    // in a dictionary or a list.
    for (corvane::Object* value : {Boxed<int64_t>(5), Boxed<float>(1.5f)})
    {
        ValueMap* members = ValueMap::New();
        members->Add(Text(u"x"), value);
        EXPECT_EQ(StoreJson::Serialize(members), nullptr);
        ValueList* list = ValueList::New();
        list->Add(value);
        EXPECT_EQ(StoreJson::Serialize(list), nullptr);
    }
    // An array of numbers takes another path than a boxed int64 or float: it raises instead of
    // giving null.
    auto* numbers = corvane::Array<int32_t>::New(2);
    EXPECT_EQ(RaisedExceptionName([&] { StoreJson::Serialize(numbers); }), "InvalidCastException");
}
}
