// The text list: the paragraph history, wrapping to the label, the lines shown for a scroll
// position, and scrolling by wheel and drag.

#include "Platform/Corvane/String.h"
#include "ScriptAPI/Objects/GameObject.h"
#include "Tests/Support/UI/KitTextScene.h"
#include "WidgetKit/Text/UILabel.h"
#include "WidgetKit/Widgets/KitScrollBar.h"
#include "WidgetKit/Widgets/KitTextList.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

namespace kit_text_list_tests
{
class KitTextListTest : public kestrum::test::KitTextScene
{
protected:
    // A list over a label 200 high with a line step of 20 (size 16, spacing 4): ten lines show.
    KitTextList* NewTextList(int32_t layoutMode = KitTextList::TextLayout)
    {
        // The label starts with empty text, so whatever it shows later was written by the list.
        m_Label = NewLabel("Log", "", 300, 200);
        m_Label->set_lineGap(4);
        auto* list = NewHost("List")->AddComponent<KitTextList>();
        list->textLabel = m_Label;
        list->layoutMode = layoutMode;
        // The label and the layout are assigned before this frame because the list reads them when
        // it starts; a chat layout, for instance, picks its opening position there.
        m_Loop->RunFrame();
        return list;
    }
    static void AddLines(KitTextList* list, int count)
    {
        for (int i = 0; i < count; ++i)
            list->AddParagraph(corvane::String::New(("line " + std::to_string(i)).c_str()));
    }
    std::string FirstShownLine() const
    {
        // With a single line there is no newline, find gives npos and substr returns the whole
        // text.
        const std::string text = m_Label->get_text()->ToUtf8();
        return text.substr(0, text.find('\n'));
    }
    int ShownLineCount() const
    {
        const std::string text = m_Label->get_text()->ToUtf8();
        // Newlines stand between lines, not after the last one, so ten lines hold nine of them.
        // Empty text has to be told apart, or it would count as one line.
        return text.empty() ? 0 : 1 + static_cast<int>(std::count(text.begin(), text.end(), '\n'));
    }

    // Null until a test or NewTextList sets it. The two helpers above read through it without a
    // check, so they need a label first.
    UILabel* m_Label = nullptr;
};

TEST_F(KitTextListTest, TheHistoryKeepsTheNewestFiftyParagraphs)
{
    KitTextList* list = NewTextList();
    AddLines(list, 51);
    ASSERT_EQ(list->paragraphs->count, 50);
    EXPECT_EQ(list->paragraphs->GetAt(0)->text->ToUtf8(), "line 1");
    EXPECT_EQ(list->paragraphs->GetAt(49)->text->ToUtf8(), "line 50");
    // Each of these short paragraphs fits on one line, so the line count equals the paragraph
    // count and drops with the removed paragraph too.
    EXPECT_EQ(list->lineCount, 50);
    list->ClearParagraphs();
    EXPECT_EQ(list->paragraphs->count, 0);
}

TEST_F(KitTextListTest, TheScrollPositionPicksTheFirstShownLine)
{
    struct Case
    {
        float position;
        const char* firstLine;
    };
    // 30 lines, 10 shown: 20 to scroll; halves go to the even neighbour (12.5 -> 12).
    const Case cases[] = {{0.0f, "line 0"}, {0.5f, "line 10"}, {0.625f, "line 12"}, {1.0f, "line 20"}};
    KitTextList* list = NewTextList();
    AddLines(list, 30);
    EXPECT_FLOAT_EQ(list->get_LineStep(), 20.0f);
    EXPECT_EQ(list->get_ScrollableLines(), 20);
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.position);
        list->set_scrollPosition(c.position);
        EXPECT_EQ(FirstShownLine(), c.firstLine);
        EXPECT_EQ(ShownLineCount(), 10);
    }
}

TEST_F(KitTextListTest, TheWheelAndDragsScrollByLines)
{
    KitTextList* list = NewTextList(KitTextList::ChatLayout);
    EXPECT_FLOAT_EQ(list->get_scrollPosition(), 1.0f) << "a chat starts at its newest line";
    AddLines(list, 30);
    EXPECT_FLOAT_EQ(list->get_scrollPosition(), 1.0f) << "adding keeps the position";
    EXPECT_EQ(FirstShownLine(), "line 20");
    // A positive wheel amount moves towards older lines, a negative one towards the newest.
    list->HandleScrollNotice(1.0f);
    EXPECT_FLOAT_EQ(list->get_scrollPosition(), 0.0f) << "20 / 20 lowered by 1.0";
    // A drag is measured in label units: 40 / 20 per line = 2 lines, and 2 / 20 scrollable lines
    // moves the position from 0 to 0.1.
    list->HandleDragNotice(KestrumEngine::Vector2(0.0f, 40.0f));
    EXPECT_FLOAT_EQ(list->get_scrollPosition(), 0.1f) << "two lines of twenty";
    EXPECT_EQ(FirstShownLine(), "line 2");
    // The amount is far larger than the range, so the position has to stop at the end.
    list->HandleScrollNotice(-10.0f);
    EXPECT_FLOAT_EQ(list->get_scrollPosition(), 1.0f) << "kept within 0..1";
}

TEST_F(KitTextListTest, LongParagraphsWrapToTheLabelWidthAndAResizedLabelRewraps)
{
    KitTextList* list = NewTextList();
    // Each character advances 10: "aaaa bbbb cccc" is 140 wide.
    list->AddParagraph(corvane::String::New("aaaa bbbb cccc"));
    EXPECT_EQ(list->lineCount, 1);
    // At 100 wide, "aaaa bbbb" takes 90 and still fits; " cccc" would bring it to 140, so it goes
    // to a second line.
    m_Label->SetSize(100, 200);
    // The list picks up the new label size during a frame. The paragraph is wrapped again in
    // place, not added a second time.
    m_Loop->RunFrame();
    EXPECT_EQ(list->lineCount, 2);
    EXPECT_EQ(list->paragraphs->GetAt(0)->wrappedLines->GetLength(), 2u);
}

TEST_F(KitTextListTest, WithoutALabelNothingIsShownAndTheStepIsTwenty)
{
    auto* list = NewHost("Bare")->AddComponent<KitTextList>();
    m_Loop->RunFrame();
    EXPECT_FALSE(list->get_IsUsable());
    EXPECT_FLOAT_EQ(list->get_LineStep(), 20.0f);
    // With no label there is nothing to scroll, so the position that was set does not stick and
    // reads back as 0.
    list->set_scrollPosition(0.5f);
    EXPECT_FLOAT_EQ(list->get_scrollPosition(), 0.0f);
    AddLines(list, 3);
    EXPECT_EQ(list->get_ScrollableLines(), 0);
}

TEST_F(KitTextListTest, AScrollBarShowsTheVisibleShareAndScrollsThroughItsValue)
{
    auto* bar = NewHost("Bar")->AddComponent<KitScrollBar>();
    m_Label = NewLabel("Chat", "", 300, 200);
    m_Label->set_lineGap(4);
    auto* list = NewHost("List")->AddComponent<KitTextList>();
    // The label and bar are both assigned before the first frame, so the list starts with them.
    list->textLabel = m_Label;
    list->scrollBar = bar;
    m_Loop->RunFrame();
    AddLines(list, 30);
    EXPECT_FLOAT_EQ(bar->get_barLength(), 1.0f / 3.0f) << "10 of 30 lines show";
    list->set_scrollPosition(0.5f);
    EXPECT_FLOAT_EQ(bar->get_value(), 0.5f) << "the position goes through the bar";
    EXPECT_FLOAT_EQ(list->get_scrollPosition(), 0.5f) << "and comes back from its change";
    EXPECT_EQ(FirstShownLine(), "line 10");
    // Clearing has to empty the label as well, or the old lines would stay on screen.
    list->ClearParagraphs();
    EXPECT_EQ(m_Label->get_text()->ToUtf8(), "");
}

TEST_F(KitTextListTest, AChatListFollowsTheNewestLinesWhenItsBarStartsAtTheEnd)
{
    // The bar already stands at the end, where the chat layout puts the list at start: setting it
    // there reports no change, and the list must still take the position.
    auto* bar = NewHost("Bar")->AddComponent<KitScrollBar>();
    bar->set_value(1.0f);
    m_Label = NewLabel("Chat", "", 300, 200);
    m_Label->set_lineGap(4);
    auto* list = NewHost("List")->AddComponent<KitTextList>();
    list->textLabel = m_Label;
    list->scrollBar = bar;
    list->layoutMode = KitTextList::ChatLayout;
    m_Loop->RunFrame();
    EXPECT_FLOAT_EQ(list->get_scrollPosition(), 1.0f);
    // Twelve lines with ten shown leave 2 to scroll. The position stays at 1.0 while lines arrive,
    // so the first shown line is 1.0 * 2 = 2.
    AddLines(list, 12);
    EXPECT_EQ(FirstShownLine(), "line 2") << "the last ten of twelve lines";
    EXPECT_EQ(ShownLineCount(), 10);
}
}
