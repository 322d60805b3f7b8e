/*
 * A scroll rect is pushed about by drags, wheel events, speeds and direct positions, and the tests
 * read where its content ends up. Pointer events go straight to the handlers, while momentum and
 * spring-back need frames of the fake loop. The main measure is the content's anchored y: 50 when
 * the top edges meet, 250 when the bottom edges meet, so 200 units are hidden and can be scrolled
 * through. Vertical position 1 stands for the top and 0 for the bottom.
 */
#include "ScriptAPI/Objects/GameObject.h"
#include "ScriptAPI/UI/RectTransform.h"
#include "Tests/Support/FakePlayerLoop.h"
#include "Tests/UISystem/Graphics/GraphicTestSupport.h"
#include "UISystem/Controls/ScrollRect.h"
#include "UISystem/Controls/Scrollbar.h"
#include "UISystem/EventSystem/PointerEventRecord.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>

namespace
{
using KestrumEngine::GameObject;
using KestrumEngine::RectTransform;
using KestrumEngine::Vector2;
using KestrumEngine::Vector3;

// A 100 x 100 view in the middle of an overlay canvas (world units are screen pixels) whose content,
// 100 x 300 with its pivot at the top, starts with its top edge on the view's.
class ScrollRectTest : public graphic_test::GraphicTest
{
protected:
    // 64 frames make exactly one second, which the momentum and spring-back tests count on.
    static constexpr float kFrameSeconds = 1.0f / 64.0f;

    void SetUp() override
    {
        GraphicTest::SetUp();
        m_Loop = std::make_unique<kestrum::test::FakePlayerLoop>(kFrameSeconds, kFrameSeconds);
        GameObject* view = NewRect("View", m_Canvas, Vector2(100, 100));
        m_Scroll = view->AddComponent<ScrollRect>();
        m_Content = NewRect("Content", view, Vector2(100, 300))->GetComponent<RectTransform>();
        // With the pivot at the top, the anchored y is the height of the content's top edge above
        // the view's centre, and 50 is half the view's height.
        m_Content->set_pivot(Vector2(0.5f, 1.0f));
        m_Content->set_anchoredPosition(Vector2(0, 50));
        m_Scroll->set_contentRect(m_Content);
        RunPass();
    }
    // Frames of the loop, which runs the scroll rect's late update.
    void Frames(int count) { m_Loop->RunFrames(count); }
    // A left-button pointer at the view's centre moved by the offset.
    PointerEventRecord* Pointer(Vector2 offset)
    {
        const Vector3 centre = m_Scroll->get_transform()->get_position();
        auto* record = static_cast<PointerEventRecord*>(corvane::NewObject(corvane::ClassOf<PointerEventRecord>()));
        record->set_button(PointerButton::Left);
        record->set_position(Vector2(centre.x + offset.x, centre.y + offset.y));
        return record;
    }
    // Moves in a single step from the centre and leaves the drag open; a test that wants the
    // release calls ReceiveDragEnd itself.
    void Drag(Vector2 by)
    {
        m_Scroll->ReceiveDragBegin(Pointer(Vector2(0, 0)));
        m_Scroll->ReceiveDrag(Pointer(by));
    }
    float ContentY() { return m_Content->get_anchoredPosition().y; }

    std::unique_ptr<kestrum::test::FakePlayerLoop> m_Loop;
    ScrollRect* m_Scroll = nullptr;
    RectTransform* m_Content = nullptr;
};

TEST_F(ScrollRectTest, ContentSmallerThanTheViewIsPaddedDownFromItsTop)
{
    // Padded to the view's 100, the content hides nothing, so the position can only be 0 or 1. A
    // top at 40 puts the padded bottom at -60, below the view's -50, and gives 1; tops at 50 and
    // 60 put it at -50 and -40 and give 0.
    m_Content->set_sizeDelta(Vector2(100, 40));
    const struct
    {
        float top;
        float vertical;
    } rows[] = {{50, 0}, {60, 0}, {40, 1}};
    for (const auto& row : rows)
    {
        SCOPED_TRACE(row.top);
        m_Content->set_anchoredPosition(Vector2(0, row.top));
        EXPECT_EQ(m_Scroll->get_verticalPosition(), row.vertical);
    }
}

TEST_F(ScrollRectTest, MomentumKeepsItsDecayShareAfterOneSecondAndSlowSpeedsStop)
{
    // Without bounds no edge can alter the speed, so only the decay is measured: 100 falls to 13.5
    // in one second.
    m_Scroll->boundsMode = ScrollBoundsMode::Unbounded;
    m_Scroll->set_currentSpeed(Vector2(0, 100));
    Frames(64);
    EXPECT_NEAR(m_Scroll->get_currentSpeed().y, 13.5f, 0.01f);
    m_Scroll->set_currentSpeed(Vector2(0.9f, 0));
    const float before = m_Content->get_anchoredPosition().x;
    // One frame is enough to drop a speed of 0.9 to exactly 0, and the content must not move in
    // that frame.
    Frames(1);
    EXPECT_EQ(m_Scroll->get_currentSpeed().x, 0.0f);
    EXPECT_EQ(m_Content->get_anchoredPosition().x, before);
}

TEST_F(ScrollRectTest, AHardStopNeverLetsTheContentLeaveTheView)
{
    m_Scroll->boundsMode = ScrollBoundsMode::HardStop;
    // The content can move up by 200 at most: its bottom then meets the view's.
    const struct
    {
        const char* name;
        std::function<void()> push;
    } pushes[] = {
        {"momentum down", [&] { m_Scroll->set_currentSpeed(Vector2(0, -5000)); }},
        {"momentum up", [&] { m_Scroll->set_currentSpeed(Vector2(0, 50000)); }},
        {"drag down", [&] { Drag(Vector2(0, -80)); }},
        {"drag up", [&] { Drag(Vector2(0, 400)); }},
    };
    // The pushes share one content, so each starts from where the last one left it.
    for (const auto& push : pushes)
    {
        SCOPED_TRACE(push.name);
        push.push();
        // Ends the drag of the last two cases. The momentum cases opened none, and the limits must
        // hold for them too.
        m_Scroll->ReceiveDragEnd(Pointer(Vector2(0, 0)));
        Frames(8);
        EXPECT_GE(ContentY(), 50.0f - 1e-3f);
        EXPECT_LE(ContentY(), 250.0f + 1e-3f);
    }
    auto* wheel = Pointer(Vector2(0, 0));
    wheel->set_scrollDelta(Vector2(0, 500));
    // Checked with no frame in between, so the wheel handler itself has to keep to the limit.
    m_Scroll->ReceiveScroll(wheel);
    EXPECT_GE(ContentY(), 50.0f - 1e-3f);
}

TEST_F(ScrollRectTest, ASpringBackDragPastTheEdgeIsResistedAndSpringsBackAfterTheRelease)
{
    Drag(Vector2(0, -50));
    // 50 past the top edge of a view 100 high keeps (1 - 1 / 1.275) of the view: 21.57.
    EXPECT_NEAR(ContentY(), 50.0f - ScrollRect::StretchResistance(50, 100), 1e-3f);
    EXPECT_NEAR(ScrollRect::StretchResistance(50, 100), 21.5686f, 1e-3f);
    EXPECT_NEAR(ScrollRect::StretchResistance(-50, 100), -21.5686f, 1e-3f);
    // From about 28.43, the content has one second of frames to return to 50.
    m_Scroll->ReceiveDragEnd(Pointer(Vector2(0, -50)));
    Frames(64);
    EXPECT_NEAR(ContentY(), 50.0f, 0.01f);
}

TEST_F(ScrollRectTest, AVerticalOnlyViewTakesTheLargerWheelAxisAndSmallPositionChangesDoNothing)
{
    m_Scroll->boundsMode = ScrollBoundsMode::Unbounded;
    m_Scroll->scrollsHorizontally = false;
    auto* wheel = Pointer(Vector2(0, 0));
    wheel->set_scrollDelta(Vector2(5, 2));
    // With horizontal scrolling off, the larger 5 is used for the vertical move instead of the 2:
    // 50 + 5 = 55, and x stays 0.
    m_Scroll->ReceiveScroll(wheel);
    EXPECT_FLOAT_EQ(ContentY(), 55.0f);
    EXPECT_FLOAT_EQ(m_Content->get_anchoredPosition().x, 0.0f);

    m_Scroll->boundsMode = ScrollBoundsMode::SpringBack;
    m_Content->set_anchoredPosition(Vector2(0, 50));
    // The speed serves as a marker: a position change too small to count must leave it at 7, while
    // the real change further down sets it to 0.
    m_Scroll->set_currentSpeed(Vector2(0, 7));
    // 0.00004 of the 200 hidden units is 0.008.
    m_Scroll->set_verticalPosition(1.0f - 0.00004f);
    EXPECT_FLOAT_EQ(ContentY(), 50.0f);
    EXPECT_EQ(m_Scroll->get_currentSpeed().y, 7.0f);
    // Half of the 200 hidden units lies above the view, so the top edge stands at 50 + 100 = 150.
    m_Scroll->set_verticalPosition(0.5f);
    EXPECT_NEAR(ContentY(), 150.0f, 1e-3f);
    EXPECT_EQ(m_Scroll->get_currentSpeed().y, 0.0f);
}

TEST_F(ScrollRectTest, AZeroLengthFrameOrAViewWithoutSizePutsNoNaNIntoThePosition)
{
    // The bar takes its value and handle size from the scroll rect, so a NaN there would show up
    // in it as well.
    auto* bar = NewRect("Bar", m_Canvas, Vector2(20, 100))->AddComponent<Scrollbar>();
    m_Scroll->set_verticalBar(bar);
    kestrum::test::FakePlayerLoop still(0.0f, kFrameSeconds);
    // The drag is still open when the zero-length frame runs, where a speed worked out as distance
    // over time would divide by zero.
    Drag(Vector2(0, 30));
    still.RunFrame();
    EXPECT_FALSE(std::isnan(m_Scroll->get_currentSpeed().y));
    EXPECT_FALSE(std::isnan(bar->get_value()));

    // A view of size 0 makes any share of the view's length a division by zero, both in the
    // resisted drag and in the bar's handle size.
    m_Scroll->GetComponent<RectTransform>()->set_sizeDelta(Vector2(0, 0));
    Drag(Vector2(0, -70));
    m_Scroll->ReceiveDragEnd(Pointer(Vector2(0, -70)));
    Frames(4);
    EXPECT_FALSE(std::isnan(ContentY()));
    EXPECT_FALSE(std::isnan(m_Scroll->get_verticalPosition()));
    EXPECT_FALSE(std::isnan(bar->get_value()));
    EXPECT_FALSE(std::isnan(bar->get_handleSize()));
}
}
