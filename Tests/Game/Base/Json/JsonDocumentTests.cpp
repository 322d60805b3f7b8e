/*
 * Exercises JSON documents addressed by dotted paths, arrays inside them addressed by index, and
 * patches that run steps against a document. The tests build or parse a document, act on it and
 * compare its compact text, where numbers and booleans appear in quotes because scalars are kept
 * as text. Writes may build whatever the path lacks, while plain reads must leave the document as
 * it was. Array documents share their nodes with the document they came from, so a write through
 * one shows in the other's text.
 */
#include "Game/Base/Json/JsonArrayDocument.h"
#include "Game/Base/Json/JsonDocument.h"
#include "Game/Base/Json/JsonPatch.h"
#include "Platform/Corvane/String.h"
#include "Tests/Game/Base/Json/JsonTreeTestSupport.h"
#include "Tests/Support/LogEntryRecorder.h"
#include "Tests/Support/ScriptApiTestSupport.h"

#include <gtest/gtest.h>

#include <string>

namespace
{
using JsonTreeTesting::Describe;
using JsonTreeTesting::Text;
using kestrum::test::RaisedExceptionName;
using kestrum::test::RaisedExceptionText;

class JsonDocumentTest : public kestrum::test::ScriptMathTest
{
};

TEST_F(JsonDocumentTest, WritesBuildTheMissingPathAndLogEachObjectMade)
{
    JsonDocument* document = JsonDocument::New();
    kestrum::test::LogEntryRecorder recorder;
    // Of the three path parts only a and b need an object made for them; c is the value itself, so
    // two log entries are expected and not three.
    document->SetInt(Text("a.b.c"), 5);
    const auto entries = recorder.Entries();
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(entries[0].message, "a.b.c: made the missing object a on the way.");
    EXPECT_EQ(entries[1].message, "a.b.c: made the missing object b on the way.");
    EXPECT_EQ(document->ToText()->ToUtf8(), R"({"a":{"b":{"c":"5"}}})");
    EXPECT_EQ(document->GetInt(Text("a.b.c")), 5);

    JsonDocument* replaced = JsonDocument::Parse(Text(R"({"a":"1","z":2})"));
    // The scalar "1" at a cannot hold a member, so the write swaps it for an object. The swap
    // happens in place: a still comes before z in the text.
    replaced->SetString(Text("a.b"), Text("x"));
    EXPECT_EQ(replaced->ToText()->ToUtf8(), R"({"a":{"b":"x"},"z":"2"})");
    // A path that ends in a dot has an empty last part. The write then adds a new member under a
    // generated key instead of replacing b or using an empty key.
    replaced->SetString(Text("a."), Text("y"));
    JsonTreeNode* a = replaced->Get(Text("a"));
    ASSERT_EQ(a->Count(), 2);
    EXPECT_EQ(a->GetAt(1)->GetText()->ToUtf8(), "y");
    corvane::String* freshKey = nullptr;
    int at = 0;
    // The generated key cannot be known in advance, so the walk picks the key of the second member
    // and only its length is checked.
    for (auto member : *a->AsObjectNode()->Entries())
        freshKey = at++ == 1 ? member.get_Key() : freshKey;
    EXPECT_EQ(freshKey->GetLength(), 36);
}

TEST_F(JsonDocumentTest, ReadsNeverCreateAndAnswerNullZeroOrFalse)
{
    JsonDocument* document =
        JsonDocument::Parse(Text(R"({"a":[1,2],"n":{"i":"7","d":"2.5","t":"true","s":"x"},"v":"1"})"));
    struct Case
    {
        const char* path;
        bool has;
        const char* text;
        int32_t asInt;
        double asDouble;
        bool asBool;
    };
    // Integer reads do not truncate: "2.5" gives 0 as an int but 2.5 as a double. As a boolean,
    // non-empty text such as "x" counts as true. The path a names an array, so it exists and has
    // empty text, yet its typed reads give 0 and false. Paths that step into an array by name or
    // through a scalar, such as a.b and v.x, read as missing.
    const Case cases[] = {
        {"n.i", true, "7", 7, 7.0, true},
        {"n.d", true, "2.5", 0, 2.5, true},
        {"n.t", true, "true", 0, 0.0, true},
        {"n.s", true, "x", 0, 0.0, true},
        {"a.b", false, nullptr, 0, 0.0, false},
        {"v.x", false, nullptr, 0, 0.0, false},
        {"n.missing", false, nullptr, 0, 0.0, false},
        {"missing.i", false, nullptr, 0, 0.0, false},
        {"a", true, "", 0, 0.0, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.path);
        corvane::String* path = Text(c.path);
        EXPECT_EQ(document->Has(path), c.has);
        corvane::String* text = document->GetString(path);
        EXPECT_EQ(text == nullptr ? "(null)" : text->ToUtf8(), c.text == nullptr ? "(null)" : c.text);
        EXPECT_EQ(document->GetInt(path), c.asInt);
        EXPECT_DOUBLE_EQ(document->GetDouble(path), c.asDouble);
        EXPECT_FLOAT_EQ(document->GetFloat(path), static_cast<float>(c.asDouble));
        EXPECT_EQ(document->GetBool(path), c.asBool);
    }
    // This snapshot is compared again after the reads below, to prove that they created nothing.
    const std::string before = document->ToText()->ToUtf8();
    // The parent is the node that holds the last path part, here n. A path of a single part has no
    // parent to cut back to, so it raises instead of answering the root.
    EXPECT_EQ(Describe(document->GetAtParent(Text("n.i"))), R"({"i":"7","d":"2.5","t":"true","s":"x"})");
    EXPECT_EQ(RaisedExceptionName([&] { document->GetAtParent(Text("n")); }), "ArgumentOutOfRangeException");
    EXPECT_EQ(document->GetDocument(Text("n"))->GetInt(Text("i")), 7);
    // Asking for a document at a scalar raises, whereas asking for an array there gives a wrapper
    // whose node is null. Callers of GetArray must therefore tell a null result (nothing at the
    // path) from an empty wrapper (something else at the path).
    EXPECT_EQ(RaisedExceptionText([&] { document->GetDocument(Text("v")); }),
              "NodeMapError: There is no JSON object at the path v");
    EXPECT_EQ(document->GetArray(Text("missing")), nullptr);
    EXPECT_EQ(document->GetArray(Text("v"))->m_Node, nullptr);
    EXPECT_EQ(document->GetArray(Text("a"))->GetInt(1), 2);
    EXPECT_EQ(document->ToText()->ToUtf8(), before);

    EXPECT_EQ(RaisedExceptionName([] { JsonDocument::New(nullptr)->Get(Text("a")); }), "NullReferenceException");
    // A document needs an object at its root. An array parses but is refused, and a bare word
    // yields no tree at all; both end in the same error.
    for (const char* text : {"[1]", "abc"})
        EXPECT_EQ(RaisedExceptionName([&] { JsonDocument::Parse(Text(text)); }), "NodeMapError") << text;
    EXPECT_EQ(RaisedExceptionName([] { JsonDocument::Wrap(nullptr); }), "NodeMapError");
    EXPECT_EQ(RaisedExceptionName([] { JsonDocument::FromNode(JsonTreeArray::New()); }), "NodeMapError");
}

TEST_F(JsonDocumentTest, ArrayDocumentsReadAndWriteByIndex)
{
    JsonDocument* document = JsonDocument::New();
    // Both p and its list are made here. The second call for the same path further down must find
    // this array again, which the count of 6 confirms.
    JsonArrayDocument* list = document->GetOrCreateArray(Text("p.list"));
    list->AddInt(3);
    list->AddString(Text("s"));
    list->AddBool(true);
    list->AddDouble(0.25);
    JsonDocument* inner = JsonDocument::New();
    inner->SetInt(Text("k"), 1);
    list->AddDocument(inner);
    list->SetInt(0, 4);
    // Index 9 lies beyond the five elements, so the value is appended at index 5 with no padding
    // between.
    list->SetString(9, Text("end"));
    EXPECT_EQ(document->ToText()->ToUtf8(), R"({"p":{"list":["4","s","true","0.25",{"k":"1"},"end"]}})");
    EXPECT_EQ(document->GetOrCreateArray(Text("p.list"))->Count(), 6);
    EXPECT_EQ(list->GetInt(0), 4);
    EXPECT_EQ(list->GetString(1)->ToUtf8(), "s");
    EXPECT_TRUE(list->GetBool(2));
    EXPECT_DOUBLE_EQ(list->GetDouble(3), 0.25);
    EXPECT_EQ(list->GetDocument(4)->GetInt(Text("k")), 1);
    // The element is the scalar "s", so the wrapper comes back without a node.
    // JsonDocument::GetDocument raises for the same situation.
    EXPECT_EQ(list->GetDocument(1)->m_Node, nullptr);
    EXPECT_EQ(RaisedExceptionName([&] { list->GetInt(6); }), "NullReferenceException");
    EXPECT_EQ(RaisedExceptionName([] { JsonArrayDocument::New(nullptr)->Count(); }), "NullReferenceException");
    document->SetString(Text("v"), Text("x"));
    // An existing scalar is not replaced by an array, even though the method may create one where
    // nothing exists.
    EXPECT_EQ(document->GetOrCreateArray(Text("v"))->m_Node, nullptr);
}

TEST_F(JsonDocumentTest, PatchesApplyTheirStepsInOrder)
{
    struct Case
    {
        const char* document;
        const char* patch;
        const char* after;
        const char* error;
    };
    // Arithmetic steps treat a missing target as 0, so adding 5 gives 5. Steps see the results of
    // earlier ones: 10 - 2.5 = 7.5, then 7.5 * 2 = 15. Operation names are case-sensitive, but
    // digits are accepted in their place. A failing step does not undo the ones before it: a stays
    // in the document when the step at m raises.
    const Case cases[] = {
        {R"({"score":"2"})", R"([{"op":"Add","path":"score","value":"5"}])", R"({"score":"7"})", ""},
        {"{}", R"([{"op":"Add","path":"score","value":"5"}])", R"({"score":"5"})", ""},
        {R"({"s":{"x":"10"}})",
         R"([{"op":"Subtract","path":"s.x","value":"2.5"},{"op":"Multiply","path":"s.x","value":"2"}])",
         R"({"s":{"x":"15"}})", ""},
        {"{}", R"([{"op":"Set","path":"a.b","value":{"k":"v"}},{"op":"Set","path":"n","value":null}])",
         R"({"a":{"b":{"k":"v"}},"n":null})", ""},
        {"{}", R"([{"op":"4","path":"z","value":"1"}])", R"({"z":"0"})", ""},
        {R"({"z":"3"})", R"([{"op":"4","path":"z","value":"1"}])", R"({"z":"3"})", ""},
        {R"({"m":"x"})", R"([{"op":"Add","path":"a","value":"1"},{"op":"Multiply","path":"m","value":"2"}])",
         R"({"m":"x","a":"1"})", "NodeMapError: The JSON patch step at m needs numbers."},
        {"{}", R"([{"op":"Add","path":"a","value":"one"}])", "{}",
         "NodeMapError: The JSON patch step at a needs numbers."},
        {"{}", R"([{"op":"add","path":"a","value":"1"}])", "{}", "ArgumentException"},
        {"{}", R"(["step"])", "{}", "NullReferenceException"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.patch);
        JsonDocument* document = JsonDocument::Parse(Text(c.document));
        JsonPatch* patch = JsonPatch::New(Text(c.patch));
        const std::string error = RaisedExceptionText([&] { patch->Apply(document); });
        // Only the beginning is compared, so a case may name just the exception type. An empty
        // expectation would match any error that way, which is why the next check compares
        // emptiness separately.
        EXPECT_EQ(error.substr(0, std::string(c.error).size()), c.error);
        EXPECT_EQ(error.empty(), std::string(c.error).empty()) << error;
        EXPECT_EQ(document->ToText()->ToUtf8(), c.after);
    }
    // The patch text must hold an array of steps. A lone step object is refused when the patch is
    // constructed, before Apply is reached.
    EXPECT_EQ(RaisedExceptionName([] { JsonPatch::New(Text(R"({"op":"Set"})")); }), "NodeMapError");
}
}
