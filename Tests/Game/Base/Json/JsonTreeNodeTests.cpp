/*
 * Covers how JSON tree nodes answer lookups, take changes and convert scalar text. Trees belong to
 * one of two sets: the general set answers a missing member or array element with a placeholder
 * that can later attach itself to its parent, while the backend set answers null. Most operations
 * run against both sets and compare the answer as well as the tree's text afterwards, because a
 * lookup or even a typed read may change the tree. The remaining tests pin down placeholders,
 * generated keys, text conversion and walking over children.
 */
#include "Game/Base/Json/JsonTreeNode.h"
#include "Platform/Corvane/String.h"
#include "Tests/Game/Base/Json/JsonTreeTestSupport.h"
#include "Tests/Support/ScriptApiTestSupport.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace
{
using JsonTreeTesting::Describe;
using JsonTreeTesting::ParseTree;
using JsonTreeTesting::Text;
using kestrum::test::RaisedExceptionName;

class JsonTreeNodeTest : public kestrum::test::ScriptMathTest
{
};

// One operation with its expected answer and the tree's text afterwards, for each of the two sets.
// Leaving both backend strings empty marks an operation that only makes sense in the general set.
struct NodeOperationCase
{
    const char* name;
    const char* tree;
    // What the operation answers, as Describe gives it (or a number's text).
    std::function<std::string(JsonTreeNode*)> operation;
    const char* generalResult;
    const char* generalAfter;
    const char* backendResult;
    const char* backendAfter;
};

// Gives an integer the same result type as Describe, so that operations answering a number fit
// into the table.
std::string Number(int32_t value)
{
    return std::to_string(value);
}

TEST_F(JsonTreeNodeTest, OperationsAnswerAndChangeTheTreeAsEachSetSays)
{
    // In the general set a plain Get leaves the tree alone, but a typed read through the
    // placeholder attaches a default: GetInt of the missing x answers 0 and turns {} into
    // {"x":"0"}. Placeholders are given for missing keys and for positions past the end of an
    // array, but not for positions past the end of an object or for members of a scalar.
    const NodeOperationCase cases[] = {
        {"missing member", "{}", [](JsonTreeNode* t) { return Describe(t->Get(Text("x"))); }, "placeholder", "{}",
         "absent", "{}"},
        {"missing member read as a number", "{}", [](JsonTreeNode* t) { return Number(t->Get(Text("x"))->GetInt()); },
         "0", R"({"x":"0"})", "", ""},
        {"missing member read as a boolean", "{}",
         [](JsonTreeNode* t) { return std::to_string(t->Get(Text("x"))->GetBool()); }, "0", R"({"x":"false"})", "", ""},
        {"element past the end of an array", "[1,2]", [](JsonTreeNode* t) { return Describe(t->GetAt(2)); },
         "placeholder", R"(["1","2"])", "absent", R"(["1","2"])"},
        {"member past the end of an object", R"({"a":1})", [](JsonTreeNode* t) { return Describe(t->GetAt(1)); },
         "absent", R"({"a":"1"})", "absent", R"({"a":"1"})"},
        {"i-th member of an object", R"({"a":1,"b":2})", [](JsonTreeNode* t) { return Describe(t->GetAt(1)); },
         R"("2")", R"({"a":"1","b":"2"})", R"("2")", R"({"a":"1","b":"2"})"},
        {"write through element 5 of two appends", "[1,2]",
         [](JsonTreeNode* t) {
             // The placeholder remembers that it stands for an array position, not which one: the
             // write appends at index 2 and does not fill up to 5.
             t->GetAt(5)->SetInt(7);
             return std::string();
         },
         "", R"(["1","2","7"])", "", ""},
        {"key of an array", "[1]", [](JsonTreeNode* t) { return Describe(t->Get(Text("k"))); }, "placeholder",
         R"(["1"])", "absent", R"(["1"])"},
        {"member of a value", R"({"v":1})", [](JsonTreeNode* t) { return Describe(t->Get(Text("v"))->Get(Text("k"))); },
         "absent", R"({"v":"1"})", "absent", R"({"v":"1"})"},
        {"SetAt -1 appends", "[1,2]",
         [](JsonTreeNode* t) {
             // On an array, an index outside the elements means append, for negative values too.
             t->SetAt(-1, JsonTreeValue::New(Text("z")));
             return std::string();
         },
         "", R"(["1","2","z"])", "", R"(["1","2","z"])"},
        {"SetAt count appends, SetAt 0 replaces", "[1,2]",
         [](JsonTreeNode* t) {
             // This runs while the count is 2, so it appends a third element; index 0 afterwards
             // overwrites the first and leaves the length alone.
             t->SetAt(2, JsonTreeValue::New(Text("z")));
             t->SetAt(0, JsonTreeValue::New(Text("y")));
             return std::string();
         },
         "", R"(["y","2","z"])", "", R"(["y","2","z"])"},
        {"SetAt of an object replaces in place or does nothing", R"({"a":1,"b":2})",
         [](JsonTreeNode* t) {
             t->SetAt(0, JsonTreeValue::New(Text("z")));
             // Index 2 is one past the last member. An object has no key to file the node under,
             // so unlike an array it ignores the call.
             t->SetAt(2, JsonTreeValue::New(Text("w")));
             return std::string();
         },
         "", R"({"a":"z","b":"2"})", "", R"({"a":"z","b":"2"})"},
        {"keyed add replaces in place", R"({"a":1,"b":2})",
         [](JsonTreeNode* t) {
             // The key already exists, so its node is exchanged and the member keeps its place
             // ahead of b.
             t->Add(Text("a"), JsonTreeValue::New(Text("3")));
             return std::string();
         },
         "", R"({"a":"3","b":"2"})", "", R"({"a":"3","b":"2"})"},
        {"Set keeps an empty key", "{}",
         [](JsonTreeNode* t) {
             // Set takes the empty key literally. Loading the binary form differs here: it files a
             // member with an empty key under a generated identifier.
             t->Set(Text(""), JsonTreeValue::New(Text("e")));
             return std::string();
         },
         "", R"({"":"e"})", "", R"({"":"e"})"},
        {"RemoveKey", R"({"a":1,"b":2})", [](JsonTreeNode* t) { return Describe(t->RemoveKey(Text("a"))); }, R"("1")",
         R"({"b":"2"})", R"("1")", R"({"b":"2"})"},
        {"RemoveKey of a missing key", R"({"a":1})", [](JsonTreeNode* t) { return Describe(t->RemoveKey(Text("x"))); },
         "absent", R"({"a":"1"})", "absent", R"({"a":"1"})"},
        {"RemoveAt outside", "[1]", [](JsonTreeNode* t) { return Describe(t->RemoveAt(1)); }, "absent", R"(["1"])",
         "absent", R"(["1"])"},
        {"RemoveAt of an object", R"({"a":1,"b":2})", [](JsonTreeNode* t) { return Describe(t->RemoveAt(1)); },
         R"("2")", R"({"a":"1"})", R"("2")", R"({"a":"1"})"},
        {"Remove of an array element", "[1,2]", [](JsonTreeNode* t) { return Describe(t->Remove(t->GetAt(1))); },
         R"("2")", R"(["1"])", R"("2")", R"(["1"])"},
        {"Remove of a node an object does not hold", R"({"a":1})",
         [](JsonTreeNode* t) { return Describe(t->Remove(JsonTreeValue::New(Text("1")))); }, "absent", R"({"a":"1"})",
         "absent", R"({"a":"1"})"},
        {"typed writes to a container do nothing", "[1]",
         [](JsonTreeNode* t) {
             // Containers ignore typed writes and answer typed reads with 0 instead of raising, so
             // a mistaken write goes unnoticed by the caller.
             t->SetInt(5);
             return Number(t->GetInt());
         },
         "0", R"(["1"])", "0", R"(["1"])"},
    };
    for (const NodeOperationCase& c : cases)
    {
        for (const JsonTreeSet set : {JsonTreeSet::General, JsonTreeSet::Backend})
        {
            const bool general = set == JsonTreeSet::General;
            // In the backend set these lookups give null, and the operation would call a method
            // through it. Both strings have to be empty for the skip: "SetAt -1 appends" has no
            // answer to compare but still runs for its resulting tree.
            if (!general && std::string(c.backendAfter).empty() && std::string(c.backendResult).empty())
                continue;
            SCOPED_TRACE(std::string(c.name) + (general ? " (general)" : " (backend)"));
            // Operations change the tree, so each set gets a freshly parsed one.
            JsonTreeNode* tree = ParseTree(c.tree, set);
            EXPECT_EQ(c.operation(tree), general ? c.generalResult : c.backendResult);
            EXPECT_EQ(tree->ToText()->ToUtf8(), general ? c.generalAfter : c.backendAfter);
        }
    }
}

TEST_F(JsonTreeNodeTest, AChainOfMissingMembersIsBuiltOnTheFirstWriteAndOnlyOnce)
{
    JsonTreeNode* root = JsonTreeObject::New(JsonTreeSet::General);
    // Neither a nor b exists yet. The second placeholder hangs on the first, and nothing is
    // attached to the root by the lookups.
    JsonTreeNode* second = root->Get(Text("a"))->Get(Text("b"));
    EXPECT_TRUE(JsonTreeNode::IsSame(second, nullptr));
    // The write attaches the whole chain from the root down, first the object a and then b inside
    // it.
    second->SetInt(5);
    EXPECT_EQ(root->ToText()->ToUtf8(), R"({"a":{"b":"5"}})");
    // A placeholder is good for one attachment. After that it is spent, and both writing and
    // reading through it raise without touching the tree. Code that needs the member again has to
    // look it up from the root, which then finds the real node.
    EXPECT_EQ(RaisedExceptionName([&] { second->SetInt(6); }), "InvalidOperationException");
    EXPECT_EQ(RaisedExceptionName([&] { second->GetInt(); }), "InvalidOperationException");
    EXPECT_EQ(root->ToText()->ToUtf8(), R"({"a":{"b":"5"}})");
    // Containers asked of a missing member are attached empty; positional ones append.
    root->Get(Text("list"))->AsArrayNode()->Add(JsonTreeValue::FromBool(true));
    // The list is now a real array of one element, so position 3 is a placeholder again. Asking it
    // for an object appends an empty one at index 1, and the member is set on that.
    root->Get(Text("list"))->GetAt(3)->AsObjectNode()->Set(Text("k"), JsonTreeValue::New(Text("v")));
    EXPECT_EQ(root->ToText()->ToUtf8(), R"({"a":{"b":"5"},"list":["true",{"k":"v"}]})");
}

TEST_F(JsonTreeNodeTest, AddingWithoutAKeyFilesUnderFreshIdentifiers)
{
    JsonTreeObject* object = JsonTreeObject::New();
    object->Add(JsonTreeValue::New(Text("1")));
    object->Add(nullptr, JsonTreeValue::New(Text("2")));
    // This has to stop the test on failure, because the loop below writes one entry of a
    // two-element array for each member.
    ASSERT_EQ(object->Count(), 2);
    std::string keys[2];
    int at = 0;
    for (auto member : *object->Entries())
        keys[at++] = member.get_Key()->ToUtf8();
    EXPECT_NE(keys[0], keys[1]);
    for (const std::string& key : keys)
    {
        // The length is settled first. The positions checked next put hyphens after 8, 12, 16 and
        // 20 digits, giving groups of 8-4-4-4-12 in lowercase hexadecimal.
        ASSERT_EQ(key.size(), 36u) << key;
        for (size_t i = 0; i < key.size(); ++i)
            EXPECT_TRUE((i == 8 || i == 13 || i == 18 || i == 23) ? key[i] == '-'
                                                                  : std::isxdigit(key[i]) && !std::isupper(key[i]))
                << key;
    }
    // Only Add accepts a missing key and makes one up. Get and Set insist on a key.
    EXPECT_EQ(RaisedExceptionName([&] { object->Get(nullptr); }), "ArgumentNullException");
    EXPECT_EQ(RaisedExceptionName([&] { object->Set(nullptr, nullptr); }), "ArgumentNullException");
}

TEST_F(JsonTreeNodeTest, TypedReadsConvertTheTextOnEachCall)
{
    struct Case
    {
        const char* text;
        int32_t asInt;
        double asDouble;
        bool asBool;
        bool numeric;
    };
    // An integer read accepts surrounding spaces and a sign but answers 0 for fractions, exponents
    // and values beyond 32 bits: 2147483648 is one more than the largest int32_t. A double read
    // takes more forms, including "(5)" for -5. A boolean read is false for empty text and for
    // "False"; other texts here are true, even "0" and "no". IsNumericText separates a real zero
    // from text that merely reads as 0.
    const Case cases[] = {
        {"42", 42, 42.0, true, true},  {" -42 ", -42, -42.0, true, true}, {"+7", 7, 7.0, true, true},
        {"12.5", 0, 12.5, true, true}, {"1e3", 0, 1000.0, true, true},    {"2147483648", 0, 2147483648.0, true, true},
        {"0", 0, 0.0, true, true},     {"no", 0, 0.0, true, false},       {"abc", 0, 0.0, true, false},
        {"", 0, 0.0, false, false},    {" TRUE ", 0, 0.0, true, false},   {"False", 0, 0.0, false, false},
        {"(5)", 0, -5.0, true, true},  {"0x10", 0, 0.0, true, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.text);
        JsonTreeValue* value = JsonTreeValue::New(Text(c.text));
        EXPECT_EQ(value->GetInt(), c.asInt);
        EXPECT_DOUBLE_EQ(value->GetDouble(), c.asDouble);
        EXPECT_FLOAT_EQ(value->GetFloat(), static_cast<float>(c.asDouble));
        EXPECT_EQ(value->GetBool(), c.asBool);
        EXPECT_EQ(value->IsNumericText(), c.numeric);
    }
    // A NUL ends an integer's text.
    const char16_t withNul[] = {u'4', u'\0', u'x'};
    // The length of 3 is passed explicitly, so the NUL and the x belong to the string. The integer
    // read stops at the NUL and sees only "4".
    EXPECT_EQ(JsonTreeValue::New(corvane::String::NewUtf16(withNul, 3))->GetInt(), 4);
    // A value without text reads like an empty one. Turning it into JSON text is stricter and
    // raises.
    JsonTreeValue* noText = JsonTreeValue::New(nullptr);
    EXPECT_EQ(noText->GetInt(), 0);
    EXPECT_FALSE(noText->GetBool());
    EXPECT_FALSE(noText->IsNumericText());
}

TEST_F(JsonTreeNodeTest, TypedWritesUseInvariantTextsThatReadBack)
{
    EXPECT_EQ(JsonTreeValue::FromInt(-5)->GetText()->ToUtf8(), "-5");
    EXPECT_EQ(JsonTreeValue::FromFloat(0.1f)->GetText()->ToUtf8(), "0.1");
    // Floats are written with seven significant digits, so the fraction is rounded into the last
    // whole digit.
    EXPECT_EQ(JsonTreeValue::FromFloat(1234567.9f)->GetText()->ToUtf8(), "1234568");
    // Doubles are written with fifteen significant digits. A value such as one third is therefore
    // close to, but not exactly, what was stored when it is read again.
    EXPECT_EQ(JsonTreeValue::FromDouble(1.0 / 3.0)->GetText()->ToUtf8(), "0.333333333333333");
    EXPECT_EQ(JsonTreeValue::FromDouble(2.5e-20)->GetText()->ToUtf8(), "2.5E-20");
    EXPECT_EQ(JsonTreeValue::FromBool(true)->GetText()->ToUtf8(), "true");
    EXPECT_TRUE(JsonTreeValue::FromBool(true)->GetBool());
    EXPECT_FALSE(JsonTreeValue::FromBool(false)->GetBool());
    EXPECT_DOUBLE_EQ(JsonTreeValue::FromDouble(-1234.5)->GetDouble(), -1234.5);
}

// Argument order matters for IsSame: a placeholder on the left equals null, but null on the left
// does not equal a placeholder. Tests for absence must put the node first.
TEST_F(JsonTreeNodeTest, SamenessTreatsAPlaceholderAsAbsentOnlyOnTheLeft)
{
    JsonTreeNode* placeholder = JsonTreeObject::New(JsonTreeSet::General)->Get(Text("x"));
    JsonTreeValue* value = JsonTreeValue::New(Text("v"));
    EXPECT_TRUE(JsonTreeNode::IsSame(placeholder, nullptr));
    EXPECT_FALSE(JsonTreeNode::IsSame(nullptr, placeholder));
    EXPECT_TRUE(JsonTreeNode::IsSame(nullptr, nullptr));
    EXPECT_FALSE(JsonTreeNode::IsSame(value, nullptr));
    EXPECT_TRUE(JsonTreeNode::IsSame(value, value));
    // TextOf answers null for absent nodes and placeholders but empty text for a container, so
    // null here means that nothing is there. ToText of a placeholder is empty instead, which
    // cannot be told apart by text alone from an empty value's GetText.
    EXPECT_EQ(JsonTreeNode::TextOf(placeholder), nullptr);
    EXPECT_EQ(JsonTreeNode::TextOf(nullptr), nullptr);
    EXPECT_EQ(JsonTreeNode::TextOf(value)->ToUtf8(), "v");
    EXPECT_EQ(JsonTreeNode::TextOf(JsonTreeArray::New())->ToUtf8(), "");
    EXPECT_EQ(placeholder->ToText()->ToUtf8(), "");
}

TEST_F(JsonTreeNodeTest, ChildrenWalkInOrderAndAChangeDuringTheWalkRaises)
{
    for (const char* text : {R"(["a","b","c"])", R"({"x":"a","y":"b","z":"c"})"})
    {
        SCOPED_TRACE(text);
        JsonTreeNode* tree = ParseTree(text);
        std::string walked;
        for (JsonTreeNode* child : tree->Children())
            walked += child->GetText()->ToUtf8();
        EXPECT_EQ(walked, "abc");
        // The array takes the node at its end and ignores the key, while the object gains a member
        // w. Either way the walk notices at its next step that the tree has changed, so callers
        // must collect their changes and apply them after the loop.
        EXPECT_EQ(RaisedExceptionName([&] {
                      for (JsonTreeNode* child : tree->Children())
                          tree->Add(Text("w"), child);
                  }),
                  "InvalidOperationException");
    }
    int walked = 0;
    // A scalar has no children but still gives something that can be walked, so callers need not
    // check the kind of node first.
    for (JsonTreeNode* child : JsonTreeValue::New(Text("v"))->Children())
        walked += child != nullptr;
    EXPECT_EQ(walked, 0);
}
}
