/*
 * Feeds text to ScriptJson::TryParse and checks the tree, the boxed type or the failure that comes
 * back. Parse turns native text into a script string for the reader, and Dump writes the result
 * back through ToJsonText, so the big table compares compact text instead of walking trees and
 * relies on the writer as well as the reader. Tests about exact types, UTF-16 units or what a
 * failure leaves behind look at the returned object directly. The final test calls CodePointToText
 * without any parsing.
 */
#include "Platform/Corvane/ClassOf.h"
#include "Platform/Corvane/Object.h"
#include "Platform/Corvane/String.h"
#include "ScriptAPI/Json/ScriptJson.h"
#include "ScriptAPI/Json/ScriptJsonList.h"
#include "ScriptAPI/Json/ScriptJsonMap.h"
#include "Tests/Support/ScriptApiTestSupport.h"

#include <gtest/gtest.h>

#include <string>

namespace
{
using KestrumEngine::ScriptJson;

class ScriptJsonReaderTest : public kestrum::test::CorvaneTest
{
protected:
    static bool Parse(const std::string& text, corvane::Object*& value)
    {
        return ScriptJson::TryParse(corvane::String::New(text.c_str(), text.size()), value);
    }
    // The value written back as compact text, "null" for null.
    static std::string Dump(corvane::Object* value)
    {
        // ToJsonText gives null when it can't write a value. The marker equals no expected dump,
        // so such a row fails its comparison instead of dereferencing null.
        corvane::String* text = ScriptJson::ToJsonText(value, nullptr);
        return text != nullptr ? text->ToUtf8() : "<unwritable>";
    }
};

TEST_F(ScriptJsonReaderTest, ParsesTextToTheExpectedTreeOrFailure)
{
    struct Case
    {
        std::string text;
        bool success;
        std::string dump; // checked when the parse succeeds
    };
    // The 500 levels are closed and must parse; the 600 are left open and must come back as a
    // plain failure.
    const std::string deep(600, '[');
    const std::string shallow = std::string(500, '[') + std::string(500, ']');
    // The reader is lenient between values and strict inside them. Commas are optional and may
    // repeat, so "[1 2]" and "[,1,,2,]" both give [1,2]; text after the first complete value is
    // ignored, so "1 2" gives 1; the last of two equal names wins. Wrong case, a leading plus or
    // point, a missing colon and a name without quotes fail. 12345678901234567890 fails because it
    // is above the int64 maximum of 9223372036854775807.
    const Case cases[] = {
        {"", false, ""},
        {" \t\r\n", false, ""},
        {"[1 2]", true, "[1,2]"},
        {"[,1,,2,]", true, "[1,2]"},
        {"{,\"a\":1,}", true, "{\"a\":1}"},
        {"{\"a\":[1,true,null],\"b\":{\"c\":\"d\"}}", true, "{\"a\":[1,true,null],\"b\":{\"c\":\"d\"}}"},
        {"{\"a\":1,\"a\":2}", true, "{\"a\":2}"},
        {"{\"a\":1}}", true, "{\"a\":1}"},
        {"1 2", true, "1"},
        {"truex", true, "true"},
        {"falsey", true, "false"},
        {"nullnull", true, "null"},
        {"True", false, ""},
        {"fals", false, ""},
        {"+1", false, ""},
        {".5", false, ""},
        {"-2.5e1", true, "-25"},
        {"12345678901234567890", false, ""},
        {"-", false, ""},
        {"\"a\\qb\"", true, "\"ab\""},
        {"\"a\\/b\\n\\u00e9\"", true, "\"a/b\\n\xC3\xA9\""},
        {"\"\\u12\"", false, ""},
        {"\"\\u12zz\"", false, ""},
        {"\"\\uD83D\\uDE00\"", true, "\"\xF0\x9F\x98\x80\""},
        {"\"\\uD83Dx\"", false, ""},
        {"\"\\uD83D\\u0041\"", false, ""},
        {"\"abc", false, ""},
        {"\"abc\\", false, ""},
        {"{\"a\" 1}", false, ""},
        {"{1:2}", false, ""},
        {"{\"a\":}", false, ""},
        {"[", false, ""},
        {"]", false, ""},
        {deep, false, ""},
        {shallow, true, ""},
    };
    for (const Case& test : cases)
    {
        // Cut to 40 characters, as the nested inputs run to 600 and 1000.
        SCOPED_TRACE(test.text.substr(0, 40));
        corvane::Object* value = nullptr;
        ASSERT_EQ(Parse(test.text, value), test.success);
        // An empty dump on a successful row skips the comparison; the 500-level row uses this to
        // check success alone.
        if (test.success && !test.dump.empty())
        {
            EXPECT_EQ(Dump(value), test.dump);
        }
    }
}

TEST_F(ScriptJsonReaderTest, NullTextIsASuccessfulNull)
{
    // Starts out non-null, so the null seen afterwards must have been written by TryParse.
    corvane::Object* value = corvane::String::New("stale");
    EXPECT_TRUE(ScriptJson::TryParse(nullptr, value));
    EXPECT_EQ(value, nullptr);
}

TEST_F(ScriptJsonReaderTest, NumbersBecomeInt64UnlessTheyHaveAPointOrExponent)
{
    struct Case
    {
        const char* text;
        const corvane::Class& klass;
    };
    const Case cases[] = {{"10", corvane::ClassOf<int64_t>()},
                          {"10.0", corvane::ClassOf<double>()},
                          {"1e1", corvane::ClassOf<double>()},
                          {"1E1", corvane::ClassOf<double>()}};
    for (const Case& test : cases)
    {
        SCOPED_TRACE(test.text);
        corvane::Object* value = nullptr;
        ASSERT_TRUE(Parse(test.text, value));
        // Classes are compared by address. This has to hold before the Unbox casts below, which
        // don't check the type: "10" and "10.0" are both ten but have different payloads.
        ASSERT_EQ(&value->GetClass(), &test.klass);
        if (&test.klass == &corvane::ClassOf<int64_t>())
        {
            EXPECT_EQ(*static_cast<int64_t*>(corvane::Unbox(value)), 10);
        }
        else
        {
            EXPECT_EQ(*static_cast<double*>(corvane::Unbox(value)), 10.0);
        }
    }
}

TEST_F(ScriptJsonReaderTest, FailuresLeaveWhatTheFailingStepGave)
{
    corvane::Object* value = nullptr;
    // The number fails to fit, yet the out parameter holds a boxed int64 of 0, so a caller can't
    // take a non-null value as a sign of success.
    EXPECT_FALSE(Parse("12345678901234567890", value));
    ASSERT_NE(value, nullptr);
    EXPECT_EQ(*static_cast<int64_t*>(corvane::Unbox(value)), 0);

    // The high surrogate read before the failure is not kept: the string left behind is empty.
    EXPECT_FALSE(Parse("\"\\uD83Dx\"", value));
    ASSERT_NE(value, nullptr);
    EXPECT_EQ(static_cast<corvane::String*>(value)->ToUtf8(), "");

    // The value still holds the string of the previous parse here, so the null shows that an
    // unfinished object clears it.
    EXPECT_FALSE(Parse("{\"a\":[1", value));
    EXPECT_EQ(value, nullptr);
}

TEST_F(ScriptJsonReaderTest, ObjectsAndArraysBecomeMapsAndLists)
{
    corvane::Object* value = nullptr;
    ASSERT_TRUE(Parse("{\"list\":[\"x\"]}", value));
    ASSERT_EQ(&value->GetClass(), &corvane::ClassOf<KestrumEngine::ScriptJsonMap>());
    // The name is looked up with a newly made string, so this also needs names to match by
    // content.
    corvane::Object* list = static_cast<KestrumEngine::ScriptJsonMap*>(value)->get_Item(corvane::String::New("list"));
    ASSERT_EQ(&list->GetClass(), &corvane::ClassOf<KestrumEngine::ScriptJsonList>());
    EXPECT_EQ(static_cast<KestrumEngine::ScriptJsonList*>(list)->get_Count(), 1);
}

TEST_F(ScriptJsonReaderTest, IllFormedSurrogatesFailWithoutRaisingOrKeepingHalfAPair)
{
    struct Case
    {
        std::u16string text;
        bool success;
        std::u16string string; // the string read, or the first list element's
    };
    const Case cases[] = {
        {u"\"\\uDC00\"", false, u""},
        {u"[\"\\uDFAA\"]", false, u""},
        {u"\"\\uD83D\\uD83D\"", false, u""},
        {u"\"\\uD83D\\uDE00\"", true, u"\xD83D\xDE00"},
        // An unknown escape drops its letter, all of it when the letter is a pair.
        {u"\"a\\\xD83D\xDE00"
         u"b\"",
         true, u"ab"},
        {u"[\"\\\xD83D\xDE00\"]", true, u""},
        {u"\"\\q\"", true, u""},
    };
    for (const Case& test : cases)
    {
        SCOPED_TRACE(corvane::String::NewUtf16(test.text.data(), test.text.size())->ToUtf8());
        corvane::Object* value = nullptr;
        // Starts as true, so if a row that should fail raises instead, the check of the result
        // fails along with the check of the exception name.
        bool parsed = true;
        EXPECT_EQ(kestrum::test::RaisedExceptionName([&] {
                      parsed =
                          ScriptJson::TryParse(corvane::String::NewUtf16(test.text.data(), test.text.size()), value);
                  }),
                  "");
        EXPECT_EQ(parsed, test.success);
        if (!test.success)
            continue;
        if (value != nullptr && &value->GetClass() == &corvane::ClassOf<KestrumEngine::ScriptJsonList>())
            value = static_cast<KestrumEngine::ScriptJsonList*>(value)->get_Item(0);
        ASSERT_NE(value, nullptr);
        corvane::String* read = static_cast<corvane::String*>(value);
        // Compares UTF-16 units rather than UTF-8 text, so half a pair left in the string shows up
        // as an extra unit.
        EXPECT_EQ(std::u16string(read->GetChars(), static_cast<size_t>(read->get_Length())), test.string);
    }
}

TEST_F(ScriptJsonReaderTest, CodePointToTextGivesOneUnitOrASurrogatePair)
{
    EXPECT_EQ(ScriptJson::CodePointToText(0x41)->ToUtf8(), "A");
    // 0x1F600 less 0x10000 is 0xF600; its upper ten bits are 0x3D and its lower ten 0x200, which
    // added to 0xD800 and 0xDC00 give the two units below.
    corvane::String* pair = ScriptJson::CodePointToText(0x1F600);
    ASSERT_EQ(pair->get_Length(), 2);
    EXPECT_EQ(pair->get_Chars(0), 0xD83D);
    EXPECT_EQ(pair->get_Chars(1), 0xDE00);
    // Both ends of the surrogate range, and the first number past the last code point 0x10FFFF.
    for (int32_t bad : {0xD800, 0xDFFF, 0x110000})
    {
        SCOPED_TRACE(bad);
        EXPECT_EQ(kestrum::test::RaisedExceptionName([bad] { ScriptJson::CodePointToText(bad); }),
                  "ArgumentOutOfRangeException");
    }
}
}
