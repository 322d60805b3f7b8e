// The log view over scene objects: rows made only for the viewport, the texts they show for the
// scroll position, line cutting, prefix colours and a row prefab without height.

#include "Game/Base/Services/GameLog.h"
#include "Game/Views/Scenes/Views/LogRow.h"
#include "Game/Views/Scenes/Views/LogView.h"
#include "Platform/Corvane/String.h"
#include "ScriptAPI/Objects/GameObject.h"
#include "ScriptAPI/UI/CanvasRenderer.h"
#include "ScriptAPI/UI/RectTransform.h"
#include "Tests/Support/GameFixture.h"
#include "UISystem/Text/Text.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace log_view_tests
{
using KestrumEngine::GameObject;
using KestrumEngine::RectTransform;
using KestrumEngine::Vector2;

// Makes an object with a rect of the given size, at the root when parent is null. Passing false to
// SetParent keeps the local values instead of the world placement.
RectTransform* LogRect(const char* name, RectTransform* parent, float width, float height)
{
    GameObject* host = GameObject::New(corvane::String::New(name));
    auto* rect = host->AddComponent<RectTransform>();
    if (parent != nullptr)
        rect->SetParent(parent, false);
    rect->set_sizeDelta(Vector2(width, height));
    return rect;
}

std::string RowShown(LogRow* row)
{
    corvane::String* text = row->label->get_text();
    return text != nullptr ? text->ToUtf8() : "(none)";
}

// Builds a complete view by hand for each test: a viewport holding the content, which holds the
// row container, with the row prefab standing outside that tree.
class LogViewTest : public kestrum::test::GameFixture
{
protected:
    // A view whose viewport is 400 wide and the given height, over a row prefab of the given height.
    LogView* NewView(float viewportHeight, float prefabHeight)
    {
        RectTransform* viewport = LogRect("Viewport", nullptr, 400, viewportHeight);
        // The content starts without height; Refresh gives it the height of all lines together.
        RectTransform* content = LogRect("Content", viewport, 400, 0);
        RectTransform* container = LogRect("Rows", content, 400, 0);
        // Without a parent the prefab lies outside the viewport, so it is never one of the rows
        // being scrolled.
        RectTransform* prefabRect = LogRect("Row", nullptr, 300, prefabHeight);
        auto* prefab = prefabRect->get_gameObject()->AddComponent<LogRow>();
        prefab->rectTransform = prefabRect;
        RectTransform* labelRect = LogRect("Label", prefabRect, 300, prefabHeight);
        labelRect->get_gameObject()->AddComponent<KestrumEngine::CanvasRenderer>();
        prefab->label = labelRect->get_gameObject()->AddComponent<::Text>();
        auto* view = viewport->get_gameObject()->AddComponent<LogView>();
        view->viewport = viewport;
        view->content = content;
        view->rowContainer = container;
        view->rowPrefab = prefab;
        return view;
    }
    // An empty vector gives an empty list, not null. The view treats the two differently: with
    // null it makes no rows, with an empty list it makes blank ones.
    static LogView::Lines* LinesOf(const std::vector<std::string>& texts)
    {
        auto* lines = LogView::Lines::New();
        for (const std::string& text : texts)
            lines->Add(corvane::String::New(text.c_str()));
        return lines;
    }
    // Reads the rows in list order and skips the inactive ones, so the result can be shorter than
    // view->rows. The view must have been refreshed with a line list before, as rows is null until
    // then.
    static std::vector<std::string> ShownRows(LogView* view)
    {
        std::vector<std::string> shown;
        for (int32_t i = 0; i < view->rows->get_Count(); ++i)
        {
            LogRow* row = view->rows->get_Item(i);
            if (row->get_gameObject()->get_activeSelf())
                shown.push_back(RowShown(row));
        }
        return shown;
    }
};

// The count is the viewport height over the row height, rounded up so that a partly visible row is
// there too: 205 / 20 gives 11, 200 / 20 exactly 10, and 205 / 50 gives 5. A viewport lower than
// one row still gets one, and a viewport of height 0 gets none.
TEST_F(LogViewTest, RowsAreMadeOnlyForTheViewport)
{
    struct RowCountCase
    {
        float viewportHeight;
        float prefabHeight;
        float setHeight; // -1: taken from the prefab
        int32_t rows;
    };
    const RowCountCase cases[] = {
        {205, 20, -1, 11}, {200, 20, -1, 10}, {205, 20, 50, 5}, {10, 20, -1, 1}, {0, 20, -1, 0},
    };
    for (const RowCountCase& c : cases)
    {
        SCOPED_TRACE(std::to_string(c.viewportHeight) + " over " + std::to_string(c.prefabHeight));
        LogView* view = NewView(c.viewportHeight, c.prefabHeight);
        view->rowHeight = c.setHeight;
        // A hundred lines are more than any case can show, so a row made per line would stand out
        // in the count.
        std::vector<std::string> many(100, "line");
        view->set_Lines(LinesOf(many));
        view->Refresh();
        EXPECT_EQ(view->get_VisibleRowCount(), c.rows);
        EXPECT_EQ(view->rows->get_Count(), c.rows) << "one row object per visible row, not per line";
        // The content is as high as all the lines, not just the visible ones: 2000 at a row height
        // of 20, and 5000 at 50. That is what gives the scroll its full range.
        EXPECT_FLOAT_EQ(view->content->get_sizeDelta().y, 100 * view->get_RowHeight());
        view->Refresh();
        EXPECT_EQ(view->rows->get_Count(), c.rows) << "rows are reused";
    }
}

TEST_F(LogViewTest, NoLinesShowsNoTextAndNoHeight)
{
    LogView* view = NewView(205, 20);
    view->Refresh();
    EXPECT_EQ(view->rows, nullptr) << "without a line list nothing is done";
    view->set_Lines(LinesOf({}));
    view->Refresh();
    // The rows depend on the viewport and not on the lines, so an empty list still makes 11 of
    // them, all blank.
    ASSERT_EQ(view->rows->get_Count(), 11);
    for (const std::string& shown : ShownRows(view))
        EXPECT_EQ(shown, "");
    EXPECT_FLOAT_EQ(view->content->get_sizeDelta().y, 0);
    EXPECT_FLOAT_EQ(view->content->get_sizeDelta().x, 410) << "the viewport width and the margin";
    // An index before the first line or past the last gives an empty string instead of failing,
    // which is what lets rows below the last line be filled like the others.
    EXPECT_EQ(view->GetLine(0)->ToUtf8(), "");
    EXPECT_EQ(view->GetLine(-1)->ToUtf8(), "");
}

TEST_F(LogViewTest, TheScrollPositionPicksTheLinesAndPlacesTheRows)
{
    LogView* view = NewView(60, 20);
    view->set_Lines(LinesOf({"zero", "one", "two", "three", "four"}));
    struct ScrollCase
    {
        float offset;
        std::vector<std::string> shown;
        float containerY;
    };
    const ScrollCase cases[] = {
        {0, {"zero", "one", "two"}, 0},
        {45, {"two", "three", "four"}, -40},
        {70, {"three", "four", ""}, -60},
        {200, {"", "", ""}, -200},
    };
    for (const ScrollCase& c : cases)
    {
        SCOPED_TRACE(c.offset);
        view->content->set_anchoredPosition(Vector2(0, c.offset));
        view->Refresh();
        EXPECT_EQ(ShownRows(view), c.shown);
        EXPECT_FLOAT_EQ(view->rowContainer->get_anchoredPosition().y, c.containerY);
    }
    // Rows keep their places inside the container while scrolling: after all four offsets they
    // still lie at 0, -20 and -40, and only the container has moved.
    for (int32_t i = 0; i < view->rows->get_Count(); ++i)
        EXPECT_FLOAT_EQ(view->rows->get_Item(i)->rectTransform->get_localPosition().y, -20.0f * i)
            << "rows are stacked at the row height";
}

TEST_F(LogViewTest, LongLinesAreCutAndLineBreaksJoinOneRow)
{
    // A height of 40 over rows of 20 gives exactly one row for each of the two lines.
    LogView* view = NewView(40, 20);
    view->set_Lines(LinesOf({std::string(1500, 'x'), "first\nsecond\nthird"}));
    view->Refresh();
    const std::vector<std::string> shown = ShownRows(view);
    ASSERT_EQ(shown.size(), 2u);
    // Of the 1500 characters the first 1000 are shown, with nothing added to mark the cut.
    EXPECT_EQ(shown[0], std::string(1000, 'x'));
    // Each line break becomes one space, so a line of the list takes one row however many breaks
    // it has.
    EXPECT_EQ(shown[1], "first second third");
    EXPECT_EQ(view->GetLine(1)->ToUtf8(), "first\nsecond\nthird") << "the list itself is never changed";
}

TEST_F(LogViewTest, RowsAreColouredByTheLogPrefixes)
{
    LogView* view = NewView(60, 20);
    view->set_Lines(LinesOf({std::string(GameLog::kWarningPrefix) + "low on coins",
                             std::string(GameLog::kErrorPrefix) + "no save", "plain"}));
    view->Refresh();
    ASSERT_EQ(view->rows->get_Count(), 3);
    // The expected colours are read from the prefab, so the test holds whatever colours a row is
    // given by default.
    LogRow* prefab = view->rowPrefab;
    const KestrumEngine::Color expected[] = {prefab->warningColor, prefab->errorColor, prefab->normalColor};
    for (int32_t i = 0; i < 3; ++i)
    {
        SCOPED_TRACE(i);
        EXPECT_EQ(view->rows->get_Item(i)->label->get_color(), expected[i]);
    }
}

// The test leaves rowHeight alone, so the height comes from the prefab and is 0. The view then has
// to answer 0 for the row count and the first index without dividing by it. Two refreshes make
// sure that the error is not logged again each time.
TEST_F(LogViewTest, ARowPrefabWithoutHeightIsLoggedOnceAndShowsNothing)
{
    LogView* view = NewView(205, 0);
    view->set_Lines(LinesOf({"a", "b"}));
    view->Refresh();
    view->Refresh();
    EXPECT_EQ(view->get_VisibleRowCount(), 0);
    EXPECT_EQ(view->get_FirstVisibleIndex(), 0);
    EXPECT_EQ(view->rows->get_Count(), 0) << "no rows are made without a height";
    EXPECT_EQ(ErrorsContaining(LogView::kNoRowHeightMessage), 1);
}

// At 0.001 a viewport of 205 would ask for about 205000 rows. The count stops at kMaxRows instead,
// and the message is logged once over two refreshes.
TEST_F(LogViewTest, ATinyRowHeightKeepsTheRowCountBounded)
{
    LogView* view = NewView(205, 20);
    view->rowHeight = 0.001f;
    view->set_Lines(LinesOf({"a"}));
    view->Refresh();
    view->Refresh();
    EXPECT_EQ(view->rows->get_Count(), LogView::kMaxRows);
    EXPECT_EQ(ErrorsContaining(LogView::kTooManyRowsMessage), 1);
}

TEST_F(LogViewTest, AShorterViewportHidesRowsWithoutDestroyingThem)
{
    LogView* view = NewView(100, 20);
    view->set_Lines(LinesOf({"a", "b", "c", "d", "e", "f"}));
    view->Refresh();
    // 100 / 20 gives the five rows that the smaller viewport then has to deal with.
    ASSERT_EQ(view->rows->get_Count(), 5);
    view->viewport->set_sizeDelta(Vector2(400, 40));
    view->Refresh();
    // Only 40 / 20 = 2 rows are needed now. The other three stay in the list as inactive objects,
    // which is why ShownRows leaves them out.
    EXPECT_EQ(view->rows->get_Count(), 5);
    EXPECT_EQ(ShownRows(view), (std::vector<std::string>{"a", "b"}));
}
}
