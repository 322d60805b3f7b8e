/*
 * Checks the registration of the text classes and the stored form of a GUIText. The second test
 * fills an object, builds its type tree, writes it to bytes, then reads those bytes through that
 * tree into a second object and compares the two. Both tests start the font support first, before
 * touching the registry.
 */
#include "Runtime/ObjectModel/Objects/ClassRegistry.h"
#include "Runtime/TextRendering/GUIText.h"
#include "Runtime/TextRendering/TextMesh.h"
#include "Tests/Support/FontTestSupport.h"
#include "Tests/Support/ManagerTestSupport.h"
#include "Tests/Support/TransferTestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace kestrum::test;
using TextRenderingPrivate::GUIText;

TEST(TextClassesTest, FontScreenTextAndTextMeshAreRegisteredUnderTheirBases)
{
    EnsureFontsStarted();
    struct Case
    {
        int32_t classID;
        const char* name;
        int32_t baseClassID;
    };
    const Case cases[] = {{128, "Font", 130}, {132, "GUIText", 133}, {133, "GUIElement", 8}, {102, "TextMesh", 2}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        EXPECT_STREQ(ClassRegistry::ClassIDToName(c.classID), c.name);
        EXPECT_TRUE(ClassRegistry::IsDerivedFrom(c.classID, c.baseClassID));
    }
}

TEST(TextClassesTest, AScreenTextStoresItsSettingsAsVersionThree)
{
    EnsureFontsStarted();
    auto* text = static_cast<GUIText*>(
        ClassRegistry::Produce(GUIText::kClassID, 0, MemoryLabel::BaseObject, kCreateObjectDefault));
    text->Reset();
    text->SetText(CoreString("Score"));
    text->SetAnchor(4);
    text->SetAlignment(3);
    const TypeTree tree = TreeOf(*text);
    std::vector<std::string> fields;
    for (const std::string& line : DescribeTree(tree))
    {
        // Keeps the lines that begin with "1 " and cuts out the word after it. In "1 m_Text ..."
        // the next space is at index 8, so six characters from index 2 give "m_Text".
        if (line.rfind("1 ", 0) == 0)
            fields.push_back(line.substr(2, line.find(' ', 2) - 2));
    }
    const std::vector<std::string> expected = {
        "m_Text",     "m_Anchor",   "m_Alignment", "m_PixelOffset", "m_LineSpacing",  "m_TabSize", "m_Font",
        "m_Material", "m_FontSize", "m_FontStyle", "m_Color",       "m_PixelCorrect", "m_RichText"};
    // The next line steps back from the end by expected.size(), which would leave the vector if it
    // were shorter. Comparing just the tail lets fields of the base classes come first.
    ASSERT_GE(fields.size(), expected.size());
    EXPECT_EQ(std::vector<std::string>(fields.end() - expected.size(), fields.end()), expected);
    EXPECT_NE(DescribeTree(tree)[0].find("version=3"), std::string::npos);

    const Bytes bytes = WriteObject(*text);
    auto* read = static_cast<GUIText*>(
        ClassRegistry::Produce(GUIText::kClassID, 0, MemoryLabel::BaseObject, kCreateObjectDefault));
    ReadObjectConverting(*read, tree, bytes);
    EXPECT_STREQ(read->GetText().c_str(), "Score");
    EXPECT_EQ(read->GetAnchor(), 4);
    EXPECT_EQ(read->GetAlignment(), 3);
    DeleteObjectImmediately(read);
    DeleteObjectImmediately(text);
}
