/*
 * Checks the JSON reader and writer on whole documents, from text to nodes and back. Parsing gives
 * either a reader or null with a message; a reader is then walked by FindChild or by BeginRead and
 * EndRead pairs, which move a current node, type name and version and put them back from a saved
 * scope. The writer collects nodes under its current node and turns them into text on request. The
 * tests also pin down state that lasts between calls, such as the one array position a reader
 * shares among its arrays.
 */
#include "Runtime/JsonSerialization/JsonReader.h"
#include "Runtime/JsonSerialization/JsonWriter.h"
#include "Runtime/Serialization/TypeTrees/FieldRenameRegistry.h"
#include "Tests/Support/RuntimeTestSupport.h"

#include <gtest/gtest.h>

#include <string>

namespace
{
JsonReaderPtr Parse(const std::string& text, std::string& error)
{
    return ParseJsonText(text.data(), text.size(), error);
}

// Reports a failed parse but still returns, because gtest's ASSERT macros cannot be used in a
// function with a return value. The result may therefore be null.
JsonReaderPtr ParseOrFail(const std::string& text)
{
    std::string error;
    JsonReaderPtr reader = Parse(text, error);
    EXPECT_NE(reader, nullptr) << error;
    return reader;
}

TEST(JsonReaderTest, ParseFailuresReportTheirMessage)
{
    // The root has to be an object, and the grammar is strict: trailing commas, comments, NaN and
    // a raw tab inside a string are refused. An array or number at the root is valid JSON, so its
    // message comes without the "JSON parse error" start.
    const struct
    {
        const char* text;
        const char* error;
    } cases[] = {
        {" \t\r\n", "JSON parse error: The document is empty."},
        {"[1,2]", "JSON must represent an object type."},
        {"42", "JSON must represent an object type."},
        {"{} {}", "JSON parse error: The document root must not be followed by other values."},
        {"{\"a\":1,}", "JSON parse error: Missing a name for object member."},
        {"{/* note */}", "JSON parse error: Missing a name for object member."},
        {"{\"a\":NaN}", "JSON parse error: Invalid value."},
        {"{\"a\":\"x\ty\"}", "JSON parse error: Invalid escape character in string."},
    };
    for (const auto& entry : cases)
    {
        SCOPED_TRACE(entry.text);
        std::string error;
        EXPECT_EQ(Parse(entry.text, error), nullptr);
        EXPECT_EQ(error, entry.error);
    }
}

TEST(JsonReaderTest, ErrorCodesWithoutAMessageAreUnknown)
{
    // Code 17 still has a text of its own. One past it and a negative code both fall back to the
    // unknown error, so an odd code never indexes outside the texts.
    EXPECT_EQ(JsonParseErrorText(17), "JSON parse error: Unspecific syntax error.");
    EXPECT_EQ(JsonParseErrorText(18), "JSON parse error: Unknown error.");
    EXPECT_EQ(JsonParseErrorText(-1), "JSON parse error: Unknown error.");
}

// Hostile nesting is a parse error, not a stack overflow, and what was built is freed.
TEST(JsonReaderTest, DeepNestingIsRefusedWithoutExhaustingTheStack)
{
    // Arrays and objects are nested in turn, since both count towards the depth. The text is never
    // closed, so the message can only be right if parsing stops at the limit and not at the end of
    // the text.
    for (const char* open : {"[", "{\"a\":"})
    {
        SCOPED_TRACE(open);
        std::string text = "{\"deep\":";
        for (int i = 0; i < 100000; ++i)
            text += open;
        std::string error;
        EXPECT_EQ(Parse(text, error), nullptr);
        EXPECT_EQ(error, "JSON parse error: The document is nested deeper than 512 levels.");
    }
    std::string allowed = "{\"deep\":";
    // Starts at 1 because the root object is the first level. With the limit of 512 this adds 511
    // arrays, which is the deepest document still accepted.
    for (int i = 1; i < kMaxJsonNestingDepth; ++i)
        allowed += "[";
    for (int i = 1; i < kMaxJsonNestingDepth; ++i)
        allowed += "]";
    allowed += "}";
    EXPECT_NE(ParseOrFail(allowed), nullptr);
}

// The reader keeps its own copy of the text: the caller's buffer may go at once.
TEST(JsonReaderTest, StringsStayValidAfterTheCallersTextIsGone)
{
    std::string error;
    auto text = std::make_unique<std::string>("{\"name\":\"a\\nb\",\"other\":1}");
    JsonReaderPtr reader = Parse(*text, error);
    // The buffer is overwritten before it is freed: freed memory often keeps its bytes, and a
    // reader still pointing there would otherwise seem to work.
    text->assign(text->size(), 'x');
    text.reset();
    ASSERT_NE(reader, nullptr);
    const JsonNode* name = reader->FindChild(&reader->GetRoot(), "name");
    ASSERT_NE(name, nullptr);
    EXPECT_STREQ(name->GetString(), "a\nb");
}

TEST(JsonReaderTest, FindChildTakesTheFirstOfEqualNamesAndArraysByOnePosition)
{
    JsonReaderPtr reader = ParseOrFail("{\"a\":1,\"a\":2,\"first\":[10,11,12],\"second\":[20,21,22,23,24]}");
    const JsonNode& root = reader->GetRoot();
    EXPECT_EQ(reader->FindChild(&root, "a")->GetInt(), 1);
    EXPECT_EQ(reader->FindChild(&root, "missing"), nullptr);
    // A missing parent and a parent that is a number both give null, so lookups can be chained
    // without checking each step.
    EXPECT_EQ(reader->FindChild(nullptr, "a"), nullptr);
    EXPECT_EQ(reader->FindChild(reader->FindChild(&root, "a"), "x"), nullptr);
    const JsonNode* first = reader->FindChild(&root, "first");
    const JsonNode* second = reader->FindChild(&root, "second");
    // In an array the name is ignored; each call takes the element at the reader's position and
    // moves on by one.
    for (int expected : {10, 11, 12})
        EXPECT_EQ(reader->FindChild(first, "any")->GetInt(), expected);
    // A read past the end gives null and leaves the position at 3. Had it moved on, the next read
    // would find 24 instead of 23.
    EXPECT_EQ(reader->FindChild(first, "any"), nullptr);
    // The position is shared and never reset: the next array starts at 3.
    EXPECT_EQ(reader->FindChild(second, "any")->GetInt(), 23);
    EXPECT_EQ(reader->FindChild(second, "any")->GetInt(), 24);
    EXPECT_EQ(reader->FindChild(second, "any"), nullptr);
}

TEST(JsonReaderTest, FormerNamesAreTriedOnlyUnderACurrentTypeName)
{
    // The former name is registered for one type only, so the lookup needs to know which type it
    // is reading before it may try "m_OldCount".
    RegisterRenamedField("JsonFormerNameOwner", "m_OldCount", "m_Count");
    JsonReaderPtr reader = ParseOrFail("{\"holder\":{\"m_OldCount\":5}}");
    const JsonNode* holder = reader->FindChild(&reader->GetRoot(), "holder");
    EXPECT_EQ(reader->LookupMember(holder, "m_Count"), nullptr) << "no current type name";
    JsonReadScope saved;
    // Entering the member sets the type name that the renames depend on. EndRead takes it back
    // from the saved scope, so the name is null again at the end.
    ASSERT_TRUE(reader->BeginRead("holder", "JsonFormerNameOwner", 0, saved));
    const JsonNode* count = reader->LookupMember(&reader->CurrentNode(), "m_Count");
    ASSERT_NE(count, nullptr);
    EXPECT_EQ(count->GetInt(), 5);
    reader->EndRead(saved);
    EXPECT_TRUE(reader->DidRead());
    EXPECT_EQ(reader->GetCurrentTypeName(), nullptr);
}

TEST(JsonReaderTest, SerializedVersionIsReadOncePerLevel)
{
    // The version is accepted as text or as a number, and an object without one counts as version
    // 1.
    const struct
    {
        const char* text;
        int32_t version;
    } cases[] = {
        {"{\"v\":{\"serializedVersion\":\"2\"}}", 2},
        {"{\"v\":{\"serializedVersion\":2}}", 2},
        {"{\"v\":{}}", 1},
    };
    for (const auto& entry : cases)
    {
        SCOPED_TRACE(entry.text);
        JsonReaderPtr reader = ParseOrFail(entry.text);
        JsonReadScope saved;
        ASSERT_TRUE(reader->BeginRead("v", "Value", 0, saved));
        EXPECT_EQ(reader->GetSerializedVersion(), entry.version);
        // Looked up once: moving elsewhere on the same level does not change it.
        reader->EnterElement(reader->GetRoot(), "Other");
        // The root has no serializedVersion and would give 1 if it were asked. The answer stays
        // because the version belongs to the level opened by BeginRead, not to the current node.
        EXPECT_EQ(reader->GetSerializedVersion(), entry.version);
        reader->EndRead(saved);
    }
}

TEST(JsonReaderTest, AMissingMemberLeavesTheReaderWhereItWas)
{
    JsonReaderPtr reader = ParseOrFail("{\"a\":1}");
    JsonReadScope saved;
    // A successful read goes first, so the false found below must come from the missing member and
    // is not just a starting value.
    ASSERT_TRUE(reader->BeginRead("a", "int", 0, saved));
    reader->EndRead(saved);
    EXPECT_TRUE(reader->DidRead());
    // When BeginRead returns false nothing was entered, so no EndRead follows it; the current node
    // is still the root.
    EXPECT_FALSE(reader->BeginRead("b", "int", 0, saved));
    EXPECT_FALSE(reader->DidRead());
    EXPECT_EQ(&reader->CurrentNode(), &reader->GetRoot());
}

std::string TextOf(JsonWriter& writer, bool pretty)
{
    std::string text;
    EXPECT_TRUE(writer.GetText(text, pretty));
    return text;
}

TEST(JsonWriterTest, AnEmptyRootIsTwoBracesInBothForms)
{
    JsonWriter writer(kJsonUtilityTransferFlags);
    EXPECT_EQ(TextOf(writer, false), "{}");
    EXPECT_EQ(TextOf(writer, true), "{}");
}

TEST(JsonWriterTest, PrettyTextIndentsByFourSpaces)
{
    JsonWriter writer(kJsonUtilityTransferFlags);
    JsonNode array(rapidjson::kArrayType);
    JsonNode one(1);
    JsonNode two(2);
    // Elements of an array have no names: "data" is passed but appears in neither text.
    writer.AddNode(array, "data", one);
    writer.AddNode(array, "data", two);
    writer.AddNode(writer.CurrentNode(), "a", array);
    JsonNode empty(rapidjson::kArrayType);
    EXPECT_EQ(TextOf(writer, true), "{\n    \"a\": [\n        1,\n        2\n    ]\n}");
    // Asking for the text does not close the document. A member added afterwards is in the next
    // text, and an empty array is written as two brackets.
    writer.AddNode(writer.CurrentNode(), "e", empty);
    EXPECT_EQ(TextOf(writer, false), "{\"a\":[1,2],\"e\":[]}");
}

TEST(JsonWriterTest, NumbersVersionsAndDuplicateNames)
{
    JsonWriter writer(kJsonUtilityTransferFlags);
    JsonNode root(rapidjson::kObjectType);
    // WriteSerializedVersion writes into the current node, so the writer is pointed at the
    // separate root first.
    writer.SetCurrentNode(&root);
    writer.WriteSerializedVersion(2);
    // Whole numbers keep their ".0" and so stay apart from integers. A float widened to double
    // shows its real value, 0.10000000149011612, while the double 0.1 needs only its short form.
    const double values[] = {1.0, 0.0, static_cast<double>(0.1f), 0.1};
    for (double value : values)
    {
        JsonNode number(value);
        // The same name is added each time: the writer neither replaces nor refuses duplicates,
        // and keeps them in the order they came.
        writer.AddNode(root, "d", number);
    }
    // Below the 32-bit range, so it would come out changed if it went through an int32_t.
    JsonNode wide(static_cast<int64_t>(-5000000000));
    writer.AddNode(root, "d", wide);
    JsonWriter output(kJsonUtilityTransferFlags);
    output.AddNode(output.CurrentNode(), "v", root);
    EXPECT_EQ(TextOf(output, false),
              "{\"v\":{\"serializedVersion\":\"2\",\"d\":1.0,\"d\":0.0,\"d\":0.10000000149011612,\"d\":0.1,"
              "\"d\":-5000000000}}");
}

TEST(JsonWriterTest, AParentThatIsNoContainerDropsTheValue)
{
    kestrum::test::ConsoleCapture console;
    JsonWriter writer(kJsonUtilityTransferFlags);
    JsonNode number(3);
    JsonNode value(4);
    // A number cannot hold members. The value is dropped with one console message, and the
    // writer's own root stays empty and usable.
    writer.AddNode(number, "x", value);
    EXPECT_EQ(console.Count("Unexpected node type."), 1);
    EXPECT_EQ(TextOf(writer, false), "{}");
}
}
