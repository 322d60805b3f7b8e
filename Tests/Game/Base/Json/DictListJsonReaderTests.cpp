#include "Game/Base/Json/DictListJson.h"
#include "Platform/Corvane/String.h"
#include "Tests/Support/DictListJsonTestSupport.h"
#include "Tests/Support/ScriptApiTestSupport.h"

#include <gtest/gtest.h>

#include <string>

namespace
{
using kestrum::test::DescribeJsonValue;
using kestrum::test::RaisedExceptionName;
using kestrum::test::Utf8Text;

class DictListJsonReaderTest : public kestrum::test::CorvaneTest
{
};

std::string ReadAndDescribe(const std::string& json)
{
    return DescribeJsonValue(DictListJson::Parse(Utf8Text(json.c_str())));
}

// The inner text inside that many levels of the opening and closing texts.
std::string Nested(const char* open, const char* close, int levels, const std::string& inner = "")
{
    std::string text;
    for (int i = 0; i < levels; ++i)
        text += open;
    text += inner;
    for (int i = 0; i < levels; ++i)
        text += close;
    return text;
}

TEST_F(DictListJsonReaderTest, ReadsEachInputAsTheLenientRulesGiveIt)
{
    const struct
    {
        const char* json;
        const char* tree;
    } cases[] = {
        // Nothing, containers, truncation.
        {"", "null"},
        {" \t\r\n\u2028\u3000", "null"},
        {"{}", "{}"},
        {"[]", "[]"},
        {"[1,2", "null"},
        {"{\"a\":1", "null"},
        {"{\"a\":", "null"},
        {"{\"a\"", "null"},
        {"[[1],[2", "null"},
        {"{} and more", "{}"},
        {"[1] [2]", "[i1]"},
        // Separators are optional and may repeat.
        {"[1 2]", "[i1,i2]"},
        {"[,1,,2,]", "[i1,i2]"},
        {"{\"a\":1 \"b\":2}", "{\"a\":i1,\"b\":i2}"},
        {"{,,\"a\":1,}", "{\"a\":i1}"},
        // A repeated key keeps its first place and takes the last value.
        {"{\"a\":1,\"a\":2}", "{\"a\":i2}"},
        {"{\"a\":1,\"b\":2,\"a\":3}", "{\"a\":i3,\"b\":i2}"},
        {"{\"B\":1,\"b\":2}", "{\"B\":i1,\"b\":i2}"},
        // Literal words are whole and case-sensitive.
        {"true", "true"},
        {"false", "false"},
        {"null", "null"},
        {"truex", "null"},
        {"TRUE", "null"},
        {"[true,false,null]", "[true,false,null]"},
        {"[nul,1]", "null"},
        // Numbers.
        {"-5", "i-5"},
        {"007", "i7"},
        {"12abc", "i0"},
        {"1e3", "i0"},
        {"-", "i0"},
        {"9223372036854775807", "i9223372036854775807"},
        {"9223372036854775808", "i0"},
        {"-9223372036854775808", "i-9223372036854775808"},
        {"1.0e3", "d1000"},
        {"0.5", "d0.5"},
        {"-2.25E-1", "d-0.22500000000000001"},
        {"1.2.3", "d0"},
        {"1.5x", "d0"},
        {"+1", "null"},
        {".5", "null"},
        {"[1,5]", "[i1,i5]"},
        {"[-0.0]", "[d-0]"},
        // Texts and escapes.
        {"\"abc", "\"abc\""},
        {"\"a\\qb\"", "\"ab\""},
        {"\"a\\", "\"a\""},
        {"\"\\\"\\\\\\/\"", "\"\"\\/\""},
        {"\"\\b\\f\\n\\r\\t\"", "\"\b\f\n\r\t\""},
        {"\"\\u00e9\\u00C9\"", "\"\u00e9\u00c9\""},
        {"\"\\u0x41\"", "\"A\""},
        {"\"\\ud83d\\ude00\"", "\"\U0001F600\""},
        {"\"caf\u00e9 \u65e5\"", "\"caf\u00e9 \u65e5\""},
        // A key without its opening quote loses its first character; one that starts with a letter
        // is read as a word first, which ends the object.
        {"{1bc\":1}", "{\"bc\":i1}"},
        {"{-x\":2,[y\":3}", "{\"x\":i2,\"y\":i3}"},
        {"{abc\":1}", "null"},
        {"{\"a\" 1}", "null"},
        // What a container does with a token that starts no value of its own.
        {"[}]", "[null]"},
        {"[1:2]", "null"},
        {"[:]", "null"},
        {"{\"a\":,\"b\":2}", "{\"a\":null,\"b\":i2}"},
        // The closing brace is taken as the value: the object then lacks its own.
        {"{\"a\":}", "null"},
        {"{\"a\":]}", "{\"a\":null}"},
        {"}", "null"},
        {":", "null"},
        // A whole document.
        {"{\"id\":\"u1\",\"n\":[1,2.5,{\"ok\":true}],\"x\":null}",
         "{\"id\":\"u1\",\"n\":[i1,d2.5,{\"ok\":true}],\"x\":null}"},
    };
    for (const auto& each : cases)
    {
        SCOPED_TRACE(each.json);
        EXPECT_EQ(ReadAndDescribe(each.json), each.tree);
    }
}

TEST_F(DictListJsonReaderTest, BrokenUnicodeEscapesRaise)
{
    const struct
    {
        const char* json;
        const char* exception;
    } cases[] = {
        {"\"\\u12", "OverflowException"},   {"[\"\\u", "OverflowException"},   {"\"\\uzz12\"", "FormatException"},
        {"\"\\u12 4\"", "FormatException"}, {"\"\\u0x\"}", "FormatException"},
    };
    for (const auto& each : cases)
    {
        SCOPED_TRACE(each.json);
        EXPECT_EQ(RaisedExceptionName([&] { DictListJson::Parse(Utf8Text(each.json)); }), each.exception);
        EXPECT_EQ(RaisedExceptionName([&] { DictListJson::Deserialize(Utf8Text(each.json)); }), each.exception);
    }
}

TEST_F(DictListJsonReaderTest, ANullTextIsNullToDeserializeAndAnErrorToParse)
{
    EXPECT_EQ(DictListJson::Deserialize(nullptr), nullptr);
    EXPECT_EQ(RaisedExceptionName([] { DictListJson::Parse(nullptr); }), "ArgumentNullException");
}

TEST_F(DictListJsonReaderTest, NestingBeyondTheBoundGivesNullForTheWholeText)
{
    const int bound = DictListJson::kMaxDepth;
    const std::string deepest = Nested("[", "]", bound);
    EXPECT_EQ(ReadAndDescribe(deepest), Nested("[", "]", bound));
    EXPECT_EQ(ReadAndDescribe(Nested("[", "]", bound + 1)), "null");
    EXPECT_EQ(ReadAndDescribe(Nested("{\"a\":", "}", bound, "1")), Nested("{\"a\":", "}", bound, "i1"));
    EXPECT_EQ(ReadAndDescribe(Nested("{\"a\":", "}", bound + 1, "1")), "null");
    // Deep damage is not local: a sibling read afterwards does not bring a partial tree back.
    EXPECT_EQ(ReadAndDescribe("[1," + Nested("[", "]", bound) + ",2]"), "null");
    EXPECT_EQ(ReadAndDescribe("{\"a\":" + Nested("[", "]", bound) + ",\"b\":2}"), "null");
    // Outside text far deeper than any stack could recurse.
    EXPECT_EQ(ReadAndDescribe(std::string(200000, '[')), "null");
    EXPECT_EQ(ReadAndDescribe(Nested("{\"k\":[", "]}", 100000)), "null");
}

TEST_F(DictListJsonReaderTest, TheLiteralWordTableIsMadeOnceAndShared)
{
    auto* words = DictListJson::LiteralWords();
    EXPECT_EQ(words, DictListJson::LiteralWords());
    ASSERT_EQ(words->get_Count(), 3);
    EXPECT_EQ(words->get_Item(Utf8Text("false")), DictListJson::kLiteralFalse);
    EXPECT_EQ(words->get_Item(Utf8Text("true")), DictListJson::kLiteralTrue);
    EXPECT_EQ(words->get_Item(Utf8Text("null")), DictListJson::kLiteralNull);
}
}
