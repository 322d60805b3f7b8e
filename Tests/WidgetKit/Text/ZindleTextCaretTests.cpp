// Caret stops, character boxes, caret and selection rectangles, and the point-to-character
// searches over the synthetic bitmap font.

#include "Tests/Support/UI/KitTextScene.h"
#include "WidgetKit/Text/ZindleText.h"

#include <gtest/gtest.h>

namespace zindle_text_caret_tests
{
using KestrumEngine::Vector3;

class ZindleTextCaretTest : public kestrum::test::KitTextScene
{
protected:
    void SetUp() override
    {
        KitTextScene::SetUp();
        ZindleText::kitFont = NewSyntheticFont("Font");
        ZindleText::RefreshMetrics();
        m_Points = ZindleText::Points::New();
        m_Indices = ZindleText::Indices::New();
    }
    ZindleText::Points* m_Points = nullptr;
    ZindleText::Indices* m_Indices = nullptr;
};

corvane::String* S(const char* text)
{
    return corvane::String::New(text);
}

TEST_F(ZindleTextCaretTest, OneCharacterHasAStopBeforeAndAfterIt)
{
    // The stops sit at y -8, halfway down the line, and the last index equals the text length.
    ZindleText::BuildCaretStops(S("a"), m_Points, m_Indices);
    ASSERT_EQ(m_Points->count, 2);
    EXPECT_EQ(m_Points->GetAt(0), Vector3(0, -8, 0));
    EXPECT_EQ(m_Points->GetAt(1), Vector3(10, -8, 0));
    EXPECT_EQ(m_Indices->GetAt(0), 0);
    EXPECT_EQ(m_Indices->GetAt(1), 1);
}

TEST_F(ZindleTextCaretTest, CharacterBoxesFollowWrappedLines)
{
    // Two characters of 10 fit into 25, while a third would reach 30 and moves down a line.
    ZindleText::wrapWidth = 25;
    ZindleText::BuildCharacterBoxes(S("aaa"), m_Points, m_Indices);
    ASSERT_EQ(m_Indices->count, 3);
    EXPECT_EQ(m_Points->GetAt(4), Vector3(0, -32, 0)) << "the third box starts the second line";
    EXPECT_EQ(m_Points->GetAt(5), Vector3(10, -16, 0));
    EXPECT_EQ(m_Indices->GetAt(2), 2);
}

TEST_F(ZindleTextCaretTest, TheCaretAtTheEndIsPlacedAfterTheText)
{
    // An empty range with a null highlight list asks for the caret alone. The pen stands at 10 + 8
    // = 18 and the quad reaches one pixel to either side.
    ZindleText::BuildCaretAndSelection(S("ab"), 2, 2, m_Points, nullptr);
    ASSERT_EQ(m_Points->count, 4);
    EXPECT_EQ(m_Points->GetAt(0), Vector3(17, -16, 0)) << "at the pen after a and the kerned b";
    EXPECT_EQ(m_Points->GetAt(2), Vector3(19, 0, 0));
}

TEST_F(ZindleTextCaretTest, ASelectedLineBreakIsMarkedByATwoPixelQuad)
{
    auto* highlight = ZindleText::Points::New();
    ZindleText::BuildCaretAndSelection(S("a\n\nb"), 1, 3, m_Points, highlight);
    ASSERT_EQ(highlight->count, 8);
    EXPECT_EQ(highlight->GetAt(0), Vector3(10, -16, 0));
    EXPECT_EQ(highlight->GetAt(2), Vector3(12, 0, 0));
    EXPECT_EQ(highlight->GetAt(4), Vector3(0, -32, 0)) << "the second break, on the second line";
    EXPECT_EQ(m_Points->count, 4) << "one caret";
}

TEST_F(ZindleTextCaretTest, ASelectionAcrossAWrapIsSplitIntoOneRunPerLine)
{
    ZindleText::wrapWidth = 25;
    auto* highlight = ZindleText::Points::New();
    // Each quad runs bottom left, top left, top right, bottom right; two characters per line make
    // it 20 wide.
    ZindleText::BuildCaretAndSelection(S("aaaa"), 0, 4, nullptr, highlight);
    ASSERT_EQ(highlight->count, 8);
    const Vector3 expected[] = {{0, -16, 0}, {0, 0, 0},   {20, 0, 0},   {20, -16, 0},
                                {0, -32, 0}, {0, -16, 0}, {20, -16, 0}, {20, -32, 0}};
    for (int32_t i = 0; i < 8; ++i)
        EXPECT_EQ(highlight->GetAt(i), expected[i]) << i;
}

TEST_F(ZindleTextCaretTest, SearchesFindTheBoxOrTheNearestStop)
{
    m_Points->Add(Vector3(0, -16, 0));
    m_Points->Add(Vector3(10, 0, 0));
    // The values 4 and 5 differ from their list positions, so a search has to return the stored
    // index.
    m_Indices->Add(4);
    m_Points->Add(Vector3(20, -16, 0));
    m_Points->Add(Vector3(30, 0, 0));
    m_Indices->Add(5);
    EXPECT_EQ(ZindleText::FindCharacterInBoxes(m_Points, m_Indices, 25, -8), 5);
    EXPECT_EQ(ZindleText::FindCharacterInBoxes(m_Points, m_Indices, 10, 0), 4) << "borders belong to the box";
    EXPECT_EQ(ZindleText::FindCharacterInBoxes(m_Points, m_Indices, 15, -8), 0) << "a gap between boxes";

    // Boxes take two points per index and stops only one, so the lists cannot hold both.
    m_Points->Clear();
    m_Indices->Clear();
    ZindleText::BuildCaretStops(S("ab\ncd"), m_Points, m_Indices);
    EXPECT_EQ(ZindleText::FindNearestCharacter(m_Points, m_Indices, 12, -1000), 4)
        << "far below: the nearest stop of the last line";
    EXPECT_EQ(ZindleText::FindNearestCharacter(m_Points, m_Indices, 5, -1000), 3) << "a tie goes to the first";
}
}
