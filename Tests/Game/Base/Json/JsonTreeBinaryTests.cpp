/*
 * Pins the binary form of JSON trees byte by byte, in both directions, along with how damaged
 * input fails. A node is a tag byte followed by its content; containers give a four-byte count,
 * lowest byte first, and object members put their key before their node. BinaryOf and Load carry
 * trees to and from plain byte vectors through memory streams, so the tests can compare, cut and
 * extend the bytes freely. Changing an expected byte here means that data already written in this
 * form would no longer read the same.
 */
#include "Game/Base/Json/JsonTreeNode.h"
#include "Platform/Corvane/String.h"
#include "Platform/Corvane/System/IO/MemoryStream.h"
#include "Tests/Game/Base/Json/JsonTreeTestSupport.h"
#include "Tests/Support/ScriptApiTestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
using JsonTreeTesting::Describe;
using JsonTreeTesting::ParseTree;
using JsonTreeTesting::Text;
using kestrum::test::RaisedExceptionName;
using kestrum::test::RaisedExceptionText;
using Bytes = std::vector<uint8_t>;

class JsonTreeBinaryTest : public kestrum::test::ScriptMathTest
{
};

// Saves the node into a fresh memory stream and copies the bytes out, so the result does not
// depend on the stream or its array afterwards.
Bytes BinaryOf(JsonTreeNode* node)
{
    System::IO::MemoryStream* stream = System::IO::MemoryStream::New();
    node->SaveBinary(stream);
    corvane::Array<uint8_t>* bytes = stream->ToArray();
    return Bytes(bytes->begin(), bytes->end());
}

// Copies the bytes into a managed array, wraps it in a stream and loads one node from it. The set
// is not part of the bytes, so the caller has to choose it.
JsonTreeNode* Load(const Bytes& bytes, JsonTreeSet set = JsonTreeSet::Backend)
{
    auto* array = corvane::Array<uint8_t>::New(static_cast<int64_t>(bytes.size()));
    std::copy(bytes.begin(), bytes.end(), array->Data());
    return JsonTreeNode::LoadBinary(System::IO::MemoryStream::New(array), set);
}

TEST_F(JsonTreeBinaryTest, ValuesTravelAsTheNarrowestFormThatGivesTheirTextBack)
{
    struct Case
    {
        const char* text;
        Bytes bytes;
        // What the value reads back as; empty: the same text.
        const char* readBack;
    };
    // A scalar leaves its text form only if the narrower form gives exactly the same text again.
    // "42" fits an integer, but "007" would come back as "7" and "True" as "true", so both stay
    // strings. "0.1" survives as a four-byte float, while "0.123456789" has too many digits for
    // one and takes eight bytes.
    const Case cases[] = {
        {"42", {4, 42, 0, 0, 0}, ""},
        {"-1", {4, 0xFF, 0xFF, 0xFF, 0xFF}, ""},
        {"007", {3, 3, '0', '0', '7'}, ""},
        {" 1", {3, 2, ' ', '1'}, ""},
        {"true", {6, 1}, ""},
        {"false", {6, 0}, ""},
        {"True", {3, 4, 'T', 'r', 'u', 'e'}, ""},
        {"0.5", {7, 0, 0, 0, 0x3F}, ""},
        {"0.1", {7, 0xCD, 0xCC, 0xCC, 0x3D}, ""},
        {"0.123456789", {5, 0x5F, 0x63, 0x39, 0x37, 0xDD, 0x9A, 0xBF, 0x3F}, ""},
        {"", {3, 0}, ""},
        {"\xc3\xa9", {3, 2, 0xC3, 0xA9}, ""},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.text);
        JsonTreeValue* value = JsonTreeValue::New(Text(c.text));
        // Each row is checked twice: the value must write these bytes, and the same bytes must
        // load to a node with the same text.
        EXPECT_EQ(BinaryOf(value), c.bytes);
        JsonTreeNode* back = Load(c.bytes);
        ASSERT_NE(back, nullptr);
        EXPECT_EQ(back->GetText()->ToUtf8(), *c.readBack != '\0' ? c.readBack : c.text);
    }
}

TEST_F(JsonTreeBinaryTest, ContainersWriteTheirCountAndTheirNodesInOrder)
{
    JsonTreeNode* tree = ParseTree(R"({"b":[1,"x"],"a":{}})");
    // Read from the left: an object of 2 members; key b with an array of 2 holding the integer 1
    // and the string x; key a with an object of 0 members. Members keep the order of the source
    // text, so b stays ahead of a.
    const Bytes expected = {2, 2, 0, 0, 0, 1, 'b', 1, 2, 0, 0, 0, 4, 1, 0, 0, 0, 3, 1, 'x', 1, 'a', 2, 0, 0, 0, 0};
    EXPECT_EQ(BinaryOf(tree), expected);
    for (const JsonTreeSet set : {JsonTreeSet::Backend, JsonTreeSet::General})
    {
        JsonTreeNode* back = Load(expected, set);
        EXPECT_EQ(Describe(back), tree->ToText()->ToUtf8());
        // The loaded nodes take on the set passed to the loader: in the general set a missing
        // member answers a placeholder, in the backend set null.
        EXPECT_EQ(Describe(back->Get(Text("missing"))), set == JsonTreeSet::General ? "placeholder" : "absent");
    }
    // Null nodes write nothing, so their container reads back one short.
    JsonTreeNode* withNull = ParseTree("[null,1]");
    EXPECT_EQ(BinaryOf(withNull), (Bytes{1, 2, 0, 0, 0, 4, 1, 0, 0, 0}));
    // A count of zero or less reads as an empty array; an empty key files under an identifier.
    EXPECT_EQ(Describe(Load({1, 0xFF, 0xFF, 0xFF, 0xFF})), "[]");
    // The generated key is not predictable, so the member is reached by position.
    EXPECT_EQ(Load({2, 1, 0, 0, 0, 0, 4, 9, 0, 0, 0})->AsObjectNode()->GetAt(0)->GetText()->ToUtf8(), "9");
    // A string of 200 bytes has a two-byte length.
    const Bytes long200 = BinaryOf(JsonTreeValue::New(Text(std::string(200, 'z'))));
    // One tag byte, two length bytes and 200 characters make 203.
    ASSERT_EQ(long200.size(), 203u);
    // The length is split into groups of seven bits, lowest first, with the top bit set while more
    // follow: 0xC8 gives 72 and 0x01 gives 1 * 128, together 200.
    EXPECT_EQ(Bytes(long200.begin(), long200.begin() + 3), (Bytes{3, 0xC8, 0x01}));
}

TEST_F(JsonTreeBinaryTest, BadFormsFailAndTheStreamIsClosedEitherWay)
{
    EXPECT_EQ(RaisedExceptionText([] { Load({0}); }),
              "FormatException: The binary JSON form holds an unknown node tag: 0");
    EXPECT_EQ(RaisedExceptionText([] {
                  Load({1, 1, 0, 0, 0, 8});
              }),
              "FormatException: The binary JSON form holds an unknown node tag: 8");
    // A length or count beyond what is left fails before anything is made for it.
    EXPECT_EQ(RaisedExceptionName([] { Load({3, 0xFF, 0xFF, 0xFF, 0xFF, 0x07}); }), "EndOfStreamException");
    EXPECT_EQ(RaisedExceptionName([] { Load({1, 0xFF, 0xFF, 0xFF, 0x7F}); }), "EndOfStreamException");
    // The fifth length byte still announces another one, which is more than a 32-bit length can
    // take, so the form itself is rejected.
    EXPECT_EQ(RaisedExceptionName([] { Load({3, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x01}); }), "FormatException");
    // These five bytes are a well-formed length, but the 32 bits come out as -1. A negative length
    // has its own exception type.
    EXPECT_EQ(RaisedExceptionName([] { Load({3, 0xFF, 0xFF, 0xFF, 0xFF, 0x0F}); }), "IOException");

    System::IO::MemoryStream* stream = System::IO::MemoryStream::New(corvane::Array<uint8_t>::New(0));
    EXPECT_EQ(RaisedExceptionName([&] { JsonTreeNode::LoadBinary(stream); }), "EndOfStreamException");
    // The loader closes the stream it was given even when it raises, so a caller cannot go on
    // reading from it.
    EXPECT_TRUE(stream->IsClosed());
    EXPECT_EQ(RaisedExceptionName([] { JsonTreeNode::LoadBinaryBase64(Text("not base64!")); }), "FormatException");
    EXPECT_EQ(Describe(JsonTreeNode::LoadBinaryBase64(Text("AQAAAAA="))), "[]");
}

TEST_F(JsonTreeBinaryTest, EveryCutOfAFormFailsWithTheEndOfTheStream)
{
    JsonTreeNode* tree = ParseTree(R"({"name":"caf\u00e9","n":[1,0.5,2.25,true,"007"],"o":{"k":[]}})");
    const Bytes whole = BinaryOf(tree);
    EXPECT_EQ(Describe(Load(whole)), tree->ToText()->ToUtf8());
    // Counts and lengths come before what they measure, so a shortened form can always be told
    // from a complete one. The loop starts with no bytes at all and stops one byte short of the
    // whole. The accented letter takes two bytes, so one cut also falls inside a character.
    for (size_t cut = 0; cut < whole.size(); ++cut)
    {
        SCOPED_TRACE(cut);
        EXPECT_EQ(RaisedExceptionName([&] { Load(Bytes(whole.begin(), whole.begin() + cut)); }),
                  "EndOfStreamException");
    }
}

TEST_F(JsonTreeBinaryTest, NestingIsBoundedOnReadingAndWriting)
{
    const int32_t bound = JsonTreeNode::kMaxDepth;
    Bytes deep;
    // Each five bytes are an array holding a single element. After as many layers as the bound
    // allows, an integer closes the form; a scalar at the bottom does not count as a further
    // level.
    for (int32_t i = 0; i < bound; ++i)
        deep.insert(deep.end(), {1, 1, 0, 0, 0});
    deep.insert(deep.end(), {4, 0, 0, 0, 0});
    JsonTreeNode* deepest = Load(deep);
    EXPECT_EQ(BinaryOf(deepest), deep);
    // One more layer around the same bytes is enough to fail the reader.
    Bytes deeper = {1, 1, 0, 0, 0};
    deeper.insert(deeper.end(), deep.begin(), deep.end());
    EXPECT_EQ(RaisedExceptionText([&] { Load(deeper); }), "FormatException: The binary JSON form nests too deep.");
    // A tree this deep cannot be loaded, so it is put together by hand to reach the writer's own
    // check, which raises a different exception type than the reader's.
    JsonTreeArray* outer = JsonTreeArray::New();
    outer->Add(deepest);
    EXPECT_EQ(RaisedExceptionName([&] { BinaryOf(outer); }), "InvalidOperationException");
}
}
