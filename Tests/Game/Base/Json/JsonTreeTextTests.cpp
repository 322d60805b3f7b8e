/*
 * Pins the JSON text reader, which is deliberately lenient in many places, and the compact and
 * indented writers. Most tests parse a text and compare the compact text of the resulting tree;
 * the last one goes the other way and sends random trees through writer and reader. Reader and
 * writer share a nesting bound but raise different exceptions when it is passed. The two sets
 * differ in how they take an unquoted null: as a null node in the backend set, as ordinary text in
 * the general one.
 */
#include "Game/Base/Json/JsonTreeNode.h"
#include "Platform/Corvane/String.h"
#include "Tests/Game/Base/Json/JsonTreeTestSupport.h"
#include "Tests/Support/ScriptApiTestSupport.h"

#include <gtest/gtest.h>

#include <random>
#include <string>

namespace
{
using JsonTreeTesting::Describe;
using JsonTreeTesting::ParseTree;
using JsonTreeTesting::Text;
using kestrum::test::RaisedExceptionName;
using kestrum::test::RaisedExceptionText;

class JsonTreeTextTest : public kestrum::test::ScriptMathTest
{
};

TEST_F(JsonTreeTextTest, TextsParseToTheTreesTheReaderRulesGive)
{
    struct Case
    {
        const char* text;
        const char* general;
        // Empty: as in the general set.
        const char* backend;
    };
    // Empty texts vanish, whether between commas or in quotes, and a second root replaces the
    // first. A raw line break inside quotes is dropped, while an escaped one is kept. White space
    // around a key goes only when a closing bracket ends the member: {" k ":1} gives "k", but with
    // a comma after the 1 the spaces stay. In the backend set null takes effect as soon as its
    // four letters are read, so "nully" becomes a null followed by "y", and in "x null" the x is
    // lost.
    const Case cases[] = {
        {R"({"a":"1","b":[true,2]})", R"({"a":"1","b":["true","2"]})", ""},
        {"[1,,2]", R"(["1","2"])", ""},
        {"[1,2,]", R"(["1","2"])", ""},
        {R"({"a":""})", "{}", ""},
        {R"({" k ":1})", R"({"k":"1"})", ""},
        {R"({" k ":1,"z":2})", R"({" k ":"1","z":"2"})", ""},
        {"[\"a\nb\",\"c\\nd\"]", R"(["ab","c\nd"])", ""},
        {R"([a\xb])", R"(["ab"])", ""},
        {R"(["\u00e9\"\\\/\q"])", "[\"\xc3\xa9\\\"\\\\/q\"]", ""},
        {"abc", "absent", ""},
        {"[1][2]", R"(["2"])", ""},
        {R"({"a":1}{"b":2})", R"({"b":"2"})", ""},
        {"[null]", R"(["null"])", "[null]"},
        {"[nully]", R"(["nully"])", R"([null,"y"])"},
        {"[x null]", R"(["xnull"])", "[null]"},
        {"[\"null\"]", R"(["null"])", ""},
        {R"({"a":{"b":[]}})", R"({"a":{"b":[]}})", ""},
        {R"({[1],"k":2})", R"({"k":"2"})", ""},
        {R"(["a" "b", c"d"])", R"(["ab","cd"])", ""},
        {R"({"a":1,"a":2})", R"({"a":"2"})", ""},
        {"[\t 1 \r\n]", R"(["1"])", ""},
        {R"(["{[,:]}"])", R"(["{[,:]}"])", ""},
        {R"({"k":"a":"b"})", R"({"a":"b"})", ""},
    };
    for (const Case& c : cases)
    {
        for (const JsonTreeSet set : {JsonTreeSet::General, JsonTreeSet::Backend})
        {
            const bool general = set == JsonTreeSet::General;
            SCOPED_TRACE(std::string(c.text) + (general ? " (general)" : " (backend)"));
            // An empty backend entry means that both sets must give the general result.
            const char* expected = general || std::string(c.backend).empty() ? c.general : c.backend;
            EXPECT_EQ(Describe(ParseTree(c.text, set)), expected);
        }
    }
}

TEST_F(JsonTreeTextTest, MalformedTextsFailWithTheirErrors)
{
    struct Case
    {
        const char* text;
        const char* error;
    };
    // Positions count from 0. In {"a":1}} the surplus bracket is character 7, and a text that ends
    // inside quotes reports its own length, also 7 in that row. The faults in an escape are
    // reported at the u, not at the offending digit.
    const Case cases[] = {
        {R"({"a":1}})", "FormatException: The JSON text closes more brackets than it opens. (at character 7)"},
        {"]", "FormatException: The JSON text closes more brackets than it opens. (at character 0)"},
        {R"({"a":"1)", "FormatException: The JSON text ends inside quotes. (at character 7)"},
        {R"(["a\)", "FormatException: The JSON text ends with a backslash. (at character 3)"},
        {R"(["\u12)", "FormatException: A \\u escape of the JSON text is cut short. (at character 3)"},
        {R"(["\u12g4"])", "FormatException: A \\u escape of the JSON text holds a character that is not a hexadecimal "
                          "digit. (at character 3)"},
        {"a:1,", "FormatException: A JSON member comes before any object or array is open. (at character 3)"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(RaisedExceptionText([&] { ParseTree(c.text); }), c.error);
    }
    // The backend set adds a null at once and fails because no container is open. To the general
    // set it is plain text, and with no comma or bracket after it the member is never added, so
    // there is simply no tree.
    EXPECT_EQ(RaisedExceptionName([] { ParseTree("a:null", JsonTreeSet::Backend); }), "FormatException");
    EXPECT_EQ(Describe(ParseTree("a:null", JsonTreeSet::General)), "absent");
    EXPECT_EQ(RaisedExceptionName([] { JsonTreeNode::Parse(nullptr); }), "ArgumentNullException");
}

TEST_F(JsonTreeTextTest, NestingIsBoundedOnReadingAndWriting)
{
    const int32_t bound = JsonTreeNode::kMaxDepth;
    // Brackets up to the bound must both parse and print. One more pair fails at the bracket that
    // opens the extra level, whose position equals the number of brackets before it.
    const std::string deepest = std::string(bound, '[') + std::string(bound, ']');
    JsonTreeNode* tree = ParseTree(deepest);
    ASSERT_NE(tree, nullptr);
    EXPECT_EQ(tree->ToText()->ToUtf8(), deepest);
    EXPECT_EQ(RaisedExceptionText([&] { ParseTree("[" + deepest + "]"); }),
              "FormatException: The JSON text nests too deep. (at character 256)");
    // A deep text with nothing closed fails at the bound too, however long it is.
    EXPECT_EQ(RaisedExceptionName([&] { ParseTree(std::string(100000, '{')); }), "FormatException");

    JsonTreeArray* outer = JsonTreeArray::New();
    // The parsed tree already uses up the bound, so wrapping it gives a tree that only the writers
    // can meet. Both the compact and the indented form have to refuse it.
    outer->Add(tree);
    EXPECT_EQ(RaisedExceptionName([&] { outer->ToText(); }), "InvalidOperationException");
    EXPECT_EQ(RaisedExceptionName([&] { outer->ToIndentedText(Text("")); }), "InvalidOperationException");
    // A container that holds itself meets the bound instead of running away.
    JsonTreeArray* loop = JsonTreeArray::New();
    loop->Add(loop);
    EXPECT_EQ(RaisedExceptionName([&] { loop->ToText(); }), "InvalidOperationException");
}

TEST_F(JsonTreeTextTest, TheWriterQuotesEveryScalarAndEscapesSevenCharacters)
{
    JsonTreeObject* root = JsonTreeObject::New();
    // Backspace, tab, line feed, form feed, carriage return, quote and backslash are escaped.
    // Other control characters and the slash go out unchanged, and keys follow the same rules as
    // values.
    root->Set(Text("a\"b"), JsonTreeValue::New(Text("\b\t\n\f\r\"\\\x01/")));
    root->Set(Text("list"), JsonTreeArray::New());
    root->Set(Text("none"), JsonTreeNull::New());
    EXPECT_EQ(root->ToText()->ToUtf8(), "{\"a\\\"b\":\"\\b\\t\\n\\f\\r\\\"\\\\\x01/\",\"list\":[],\"none\":null}");
    EXPECT_EQ(JsonTreeNode::Escape(Text("q\"\\"))->ToUtf8(), "q\\\"\\\\");
    // The closing bracket gets its own line even when the container is empty.
    EXPECT_EQ(JsonTreeArray::New()->ToIndentedText(Text(""))->ToUtf8(), "[\n]");

    JsonTreeNode* tree = ParseTree(R"({"a":[1,{"b":2}],"c":{}})");
    // The prefix starts every line except the first, so that the text can follow a key on a line
    // already begun. Nesting adds two spaces per level after it.
    EXPECT_EQ(tree->ToIndentedText(Text(">"))->ToUtf8(), "{\n"
                                                         ">  \"a\": [\n"
                                                         ">    \"1\",\n"
                                                         ">    {\n"
                                                         ">      \"b\": \"2\"\n"
                                                         ">    }\n"
                                                         ">  ],\n"
                                                         ">  \"c\": {\n"
                                                         ">  }\n"
                                                         ">}");
    // This works with a prefix of white space, which the reader skips between tokens.
    EXPECT_EQ(Describe(JsonTreeNode::Parse(tree->ToIndentedText(Text("  ")))), tree->ToText()->ToUtf8());
    JsonTreeArray* holey = JsonTreeArray::New();
    // A null pointer inside a container is not a JSON null. JsonTreeNull prints as null, but a
    // missing node raises when the text is written.
    holey->Add(nullptr);
    EXPECT_EQ(RaisedExceptionName([&] { holey->ToText(); }), "NullReferenceException");
    EXPECT_EQ(RaisedExceptionName([] { JsonTreeValue::New(nullptr)->ToText(); }), "NullReferenceException");
}

// Random trees with every escaped character, brackets and separators inside their texts read back
// to the very same tree. (The reader drops empty texts and trims the white space around the key
// of a container's last member, so keys are kept away from white space at their ends.)
TEST_F(JsonTreeTextTest, CompactTextOfAnyTreeReadsBackToAnEqualTree)
{
    // The fixed seed repeats the same trees on each run of a build, so a failure can be
    // reproduced.
    std::mt19937 random(87);
    const std::u16string alphabet = u"ab \t\n\r\b\f\"\\/{}[],:\x01\x7f\xe9\x2028";
    auto randomText = [&](const char16_t* ends) {
        // Between one and six characters. Zero is left out because the reader would drop the empty
        // text.
        std::u16string text(1 + random() % 6, u'a');
        for (char16_t& unit : text)
            unit = alphabet[random() % alphabet.size()];
        // Keys get a letter at both ends to shield white space from trimming; values pass empty
        // ends and may begin or end with anything.
        text = ends + text + ends;
        return corvane::String::NewUtf16(text.data(), text.size());
    };
    // Held in a std::function because a lambda cannot refer to itself by name while it is being
    // defined.
    std::function<JsonTreeNode*(int)> randomTree = [&](int depth) -> JsonTreeNode* {
        // The root is always a container, since a bare scalar does not parse to a tree. Below
        // depth 4 only values are made, which ends the recursion.
        const unsigned kind = depth == 0 ? random() % 2 : depth > 4 ? 2 : random() % 3;
        if (kind == 2)
            return JsonTreeValue::New(randomText(u""));
        JsonTreeNode* container = kind == 0 ? static_cast<JsonTreeNode*>(JsonTreeArray::New())
                                            : static_cast<JsonTreeNode*>(JsonTreeObject::New());
        // Up to three children. The key matters to objects only; arrays ignore it, so one call
        // serves both kinds.
        for (unsigned i = random() % 4; i > 0; --i)
            container->Add(randomText(u"k"), randomTree(depth + 1));
        return container;
    };
    for (int round = 0; round < 300; ++round)
    {
        corvane::String* text = randomTree(0)->ToText();
        SCOPED_TRACE(text->ToUtf8());
        JsonTreeNode* again = JsonTreeNode::Parse(text);
        ASSERT_NE(again, nullptr);
        // Equality is judged by the text, which shows kinds, keys, order and content alike.
        EXPECT_EQ(again->ToText()->ToUtf8(), text->ToUtf8());
    }
}
}
