/*
 * Checks ReadJsonArray, which follows a dotted path through a JSON document and returns the array
 * found there as a typed script array. Every test reads the same small document, built anew in
 * SetUp. Together they separate three outcomes: an array, possibly empty, a null for a path that
 * leads nowhere, and an exception when the node is no array.
 */
#include "Game/Base/Json/ReadJsonArray.h"
#include "Platform/Corvane/Assembly.h"
#include "Platform/Corvane/DeclarationKit.h"
#include "Platform/Corvane/String.h"
#include "Tests/Support/ScriptApiTestSupport.h"

#include <gtest/gtest.h>

namespace ReadJsonArrayFixtures
{
CORVANE_ASSEMBLY(ReadJsonArrayTestsAssembly, "GameReadJsonArrayTests.dll")

class Offer : public corvane::Object
{
    CORVANE_CLASS(Offer, corvane::Object)
};
}

CORVANE_DEFINE_CLASS(ReadJsonArrayFixtures::Offer, ReadJsonArrayFixtures::ReadJsonArrayTestsAssembly, "Tests", "Offer",
                     corvane::kClassPublic)

namespace
{
using kestrum::test::RaisedExceptionName;
using ReadJsonArrayFixtures::Offer;

corvane::String* Text(const char* text)
{
    return corvane::String::New(text);
}

// {"shop": {"names": ["a", "b"], "title": "Shop"}, "empty": []}
class ReadJsonArrayTest : public kestrum::test::ScriptMathTest
{
protected:
    void SetUp() override
    {
        ScriptMathTest::SetUp();
        JsonTreeArray* names = JsonTreeArray::New();
        names->Add(JsonTreeValue::New(Text("a")));
        names->Add(JsonTreeValue::New(Text("b")));
        JsonTreeObject* shop = JsonTreeObject::New();
        shop->Set(Text("names"), names);
        shop->Set(Text("title"), JsonTreeValue::New(Text("Shop")));
        JsonTreeObject* root = JsonTreeObject::New();
        root->Set(Text("shop"), shop);
        root->Set(Text("empty"), JsonTreeArray::New());
        // The tree is complete before the document is made from it, and the paths in the tests
        // start at this root.
        m_Data = JsonDocument::New(root);
    }
    JsonDocument* m_Data = nullptr;
};

TEST_F(ReadJsonArrayTest, StringsTakeTheElementsTextsAlongADottedPath)
{
    corvane::Array<corvane::String*>* names = ReadJsonArray<corvane::String>(m_Data, Text("shop.names"));
    ASSERT_NE(names, nullptr);
    ASSERT_EQ(names->GetLength(), 2u);
    EXPECT_EQ((*names)[0]->ToUtf8(), "a");
    EXPECT_EQ((*names)[1]->ToUtf8(), "b");
    // An array without elements gives a script array of length 0, not the null that a missing node
    // gives.
    EXPECT_EQ(ReadJsonArray<corvane::String>(m_Data, Text("empty"))->GetLength(), 0u);
}

TEST_F(ReadJsonArrayTest, OtherClassesGetAnArrayOfNulls)
{
    // The elements are texts and not offers. The length is still taken from the JSON, but each
    // slot stays null, so a caller must check the elements as well as the array.
    corvane::Array<Offer*>* offers = ReadJsonArray<Offer>(m_Data, Text("shop.names"));
    ASSERT_NE(offers, nullptr);
    ASSERT_EQ(offers->GetLength(), 2u);
    EXPECT_EQ((*offers)[0], nullptr);
    EXPECT_EQ((*offers)[1], nullptr);
}

TEST_F(ReadJsonArrayTest, AMissingNodeIsNullAndANodeThatIsNoArrayRaises)
{
    // The last path tries to go on through "title", which is a text and has no members; that
    // counts as missing too and does not raise.
    for (const char* path : {"missing", "shop.missing", "missing.names", "shop.title.names"})
    {
        SCOPED_TRACE(path);
        EXPECT_EQ(ReadJsonArray<corvane::String>(m_Data, Text(path)), nullptr);
    }
    // Here the path ends on a node that exists but is a text, which raises where a missing node
    // gives null. A null document raises the same exception.
    EXPECT_EQ(RaisedExceptionName([&] { ReadJsonArray<corvane::String>(m_Data, Text("shop.title")); }),
              "NullReferenceException");
    EXPECT_EQ(RaisedExceptionName([] { ReadJsonArray<corvane::String>(nullptr, Text("shop")); }),
              "NullReferenceException");
}
}
