// The nested scroll view: which drags it hands to its ancestors, what moves then, and what a
// switched-off view does with drags.

#include "Game/Views/Screens/NestedScrollView.h"
#include "Platform/Corvane/String.h"
#include "ScriptAPI/Objects/GameObject.h"
#include "ScriptAPI/Objects/Transform.h"
#include "ScriptAPI/UI/RectTransform.h"
#include "Tests/Support/GameFixture.h"
#include "UISystem/Controls/ScrollRect.h"
#include "UISystem/EventSystem/PointerEventRecord.h"

#include <gtest/gtest.h>

namespace nested_scroll_view_tests
{
using KestrumEngine::GameObject;
using KestrumEngine::RectTransform;
using KestrumEngine::Vector2;
using KestrumEngine::Vector3;

// A 100 x 100 list that scrolls only vertically (content 100 x 300) on a page of an outer strip
// that scrolls only horizontally (content 300 x 100), both at the world's origin.
class NestedScrollViewTest : public kestrum::test::GameFixture
{
protected:
    void SetUp() override
    {
        GameFixture::SetUp();
        // The finished tree is Pages, Strip, List, Rows from the outside in, so a drag on the list
        // has one scroll rect above it that moves along the other axis.
        m_Outer = NewRect("Pages", nullptr, Vector2(100, 100))->get_gameObject()->AddComponent<ScrollRect>();
        m_Outer->scrollsVertically = false;
        // 300 wide in a view of 100 leaves 200 of sideways travel, and the rows have the same
        // upwards. The tests' drags of 30 or 40 stay well inside that, so the content can follow
        // the pointer one to one.
        m_OuterContent = NewRect("Strip", m_Outer->get_transform(), Vector2(300, 100));
        m_Outer->set_contentRect(m_OuterContent);
        m_List = NewRect("List", m_OuterContent, Vector2(100, 100))->get_gameObject()->AddComponent<NestedScrollView>();
        m_List->scrollsHorizontally = false;
        m_ListContent = NewRect("Rows", m_List->get_transform(), Vector2(100, 300));
        m_List->set_contentRect(m_ListContent);
        m_Loop->RunFrame();
    }
    // A null parent leaves the rect at the root. The size is set after parenting, so it applies
    // under the final parent.
    static RectTransform* NewRect(const char* name, KestrumEngine::Transform* parent, Vector2 size)
    {
        auto* rect = GameObject::New(corvane::String::New(name))->AddComponent<RectTransform>();
        if (parent != nullptr)
            rect->SetParent(parent, false);
        rect->set_sizeDelta(size);
        return rect;
    }
    // A left-button pointer at the origin moved by the offset, whose last movement was the delta.
    static PointerEventRecord* Pointer(Vector2 offset, Vector2 delta)
    {
        // Each call makes a new record, so nothing carries over between the steps of a drag. The
        // delta decides where a drag is routed; the position decides how far content moves.
        auto* record = static_cast<PointerEventRecord*>(corvane::NewObject(corvane::ClassOf<PointerEventRecord>()));
        record->set_button(PointerButton::Left);
        record->set_position(offset);
        record->set_delta(delta);
        return record;
    }
    // A whole drag on the list by the offset, its first movement along the offset.
    void DragList(Vector2 by)
    {
        // The steps follow a pointer's order. The begin already carries the full offset as its
        // delta, because the route is chosen there and kept for the rest of the drag; only the
        // third step has moved the pointer away from the origin.
        m_List->ReceivePotentialDrag(Pointer(Vector2(0, 0), Vector2(0, 0)));
        m_List->ReceiveDragBegin(Pointer(Vector2(0, 0), by));
        m_List->ReceiveDrag(Pointer(by, by));
        m_List->ReceiveDragEnd(Pointer(by, Vector2(0, 0)));
    }
    // Both contents start at zero, so the position read here is also the distance moved.
    Vector2 OuterAt() { return m_OuterContent->get_anchoredPosition(); }
    Vector2 ListAt() { return m_ListContent->get_anchoredPosition(); }

    ScrollRect* m_Outer = nullptr;
    RectTransform* m_OuterContent = nullptr;
    NestedScrollView* m_List = nullptr;
    RectTransform* m_ListContent = nullptr;
};

TEST_F(NestedScrollViewTest, ADragBeginIsRoutedOnlyWhenItRunsMainlyAcrossTheViewsOwnAxes)
{
    const struct
    {
        bool horizontal;
        bool vertical;
        Vector2 delta;
        bool routed;
    } rows[] = {
        {true, true, Vector2(10, 0), false},  {true, true, Vector2(0, 10), false},
        {false, true, Vector2(10, 2), true},  {false, true, Vector2(-10, 3), true},
        {false, true, Vector2(2, 10), false}, {false, true, Vector2(5, 5), false},
        {false, true, Vector2(5, -5), false}, {true, false, Vector2(2, -10), true},
        {true, false, Vector2(10, 2), false}, {true, false, Vector2(5, 5), false},
        {false, false, Vector2(0, 0), false}, {false, false, Vector2(0, 1), true},
    };
    // The sizes of the two movements are compared, without their signs. For a vertical view (10,
    // 2) is routed since 10 exceeds 2, and (-10, 3) likewise; a tie such as (5, 5) or (5, -5)
    // stays with the view. With both axes on nothing is routed, and with both off (0, 1) is routed
    // but (0, 0) is not.
    for (const auto& row : rows)
    {
        SCOPED_TRACE(testing::Message() << row.horizontal << row.vertical << " " << row.delta.x << "," << row.delta.y);
        m_List->scrollsHorizontally = row.horizontal;
        m_List->scrollsVertically = row.vertical;
        m_List->ReceiveDragBegin(Pointer(Vector2(0, 0), row.delta));
        EXPECT_EQ(m_List->routeToParent, row.routed);
        EXPECT_EQ(m_Outer->dragActive, row.routed) << "the ancestor's scroll rect began the drag";
        EXPECT_EQ(m_List->dragActive, !row.routed) << "the view began the drag itself";
        // Ends the drag wherever it went, so the next row starts with no route and no active drag
        // on either view.
        m_List->ReceiveDragEnd(Pointer(Vector2(0, 0), Vector2(0, 0)));
        EXPECT_FALSE(m_List->routeToParent);
        EXPECT_FALSE(m_Outer->dragActive);
        EXPECT_FALSE(m_List->dragActive);
    }
}

TEST_F(NestedScrollViewTest, ASidewaysDragMovesTheOuterStripAndLeavesTheList)
{
    // 40 across against 5 along, so the drag is routed. The strip takes only the horizontal part
    // and the 5 is lost; it must not reach the list.
    DragList(Vector2(-40, 5));
    EXPECT_EQ(OuterAt().x, -40);
    EXPECT_EQ(ListAt().y, 0);
}

TEST_F(NestedScrollViewTest, TheEventSystemDeliversToTheViewsOwnHandlers)
{
    GameObject* list = m_List->get_gameObject();
    // Other tests call the view's handlers directly; this one goes through the receiver
    // interfaces. If plain scroll-rect handling answered instead, the list would begin the drag
    // itself and dragActive would be true. No end is sent, so the route is still set when it is
    // checked.
    EventHandlerDispatch::ExecuteOn<IDragBeginReceiver>(list, Pointer(Vector2(0, 0), Vector2(-40, 0)),
                                                        EventHandlerDispatch::dragBeginHandler());
    EventHandlerDispatch::ExecuteOn<IDragReceiver>(list, Pointer(Vector2(-40, 0), Vector2(-40, 0)),
                                                   EventHandlerDispatch::dragHandler());
    EXPECT_TRUE(m_List->routeToParent);
    EXPECT_EQ(OuterAt().x, -40);
    EXPECT_FALSE(m_List->dragActive);
}

TEST_F(NestedScrollViewTest, AnUpwardDragMovesTheListAndLeavesTheOuterStrip)
{
    // 40 along the list's own axis against 5 across, so the list keeps the drag and the strip
    // never hears of it.
    DragList(Vector2(5, 40));
    EXPECT_EQ(ListAt().y, 40);
    EXPECT_EQ(OuterAt().x, 0);
}

TEST_F(NestedScrollViewTest, TheDragIsDeliveredToEveryReceiverOfEveryAncestor)
{
    // A second horizontal strip further up and a second receiver on the nearest ancestor.
    ScrollRect* top = NewRect("Top", nullptr, Vector2(100, 100))->get_gameObject()->AddComponent<ScrollRect>();
    top->scrollsVertically = false;
    RectTransform* topContent = NewRect("TopStrip", top->get_transform(), Vector2(300, 100));
    top->set_contentRect(topContent);
    // Puts the whole outer strip on a page of the new top strip, giving the list a longer chain of
    // ancestors.
    m_Outer->get_transform()->SetParent(topContent, false);
    // This receiver sits on the strip's content object, between the list and the outer scroll
    // rect. A search that stopped at the first receiver would begin this one and leave the other
    // two inactive.
    auto* sibling = m_OuterContent->get_gameObject()->AddComponent<ScrollRect>();
    sibling->scrollsVertically = false;
    RectTransform* siblingContent = NewRect("Sibling", m_OuterContent, Vector2(300, 100));
    sibling->set_contentRect(siblingContent);
    m_Loop->RunFrame();

    m_List->ReceiveDragBegin(Pointer(Vector2(0, 0), Vector2(-30, 0)));
    EXPECT_TRUE(top->dragActive);
    EXPECT_TRUE(m_Outer->dragActive);
    EXPECT_TRUE(sibling->dragActive);
    m_List->ReceiveDragEnd(Pointer(Vector2(0, 0), Vector2(0, 0)));
    EXPECT_FALSE(top->dragActive);
    EXPECT_FALSE(sibling->dragActive);
}

TEST_F(NestedScrollViewTest, ARoutedDragWithoutAnyAncestorReceiverMovesNothing)
{
    // Without a parent the drag is still routed, since the route depends only on the axes and the
    // delta. It then has no taker, and the list must not fall back to scrolling itself.
    m_List->get_transform()->SetParent(nullptr, false);
    DragList(Vector2(-40, 5));
    EXPECT_EQ(ListAt().y, 0);
    EXPECT_EQ(OuterAt().x, 0);

    // Now there is an ancestor, but it has no receiver, so the walk upwards has to pass it and end
    // quietly. The route must still be cleared at the end of the drag.
    m_List->get_transform()->SetParent(NewRect("Plain", nullptr, Vector2(100, 100)), false);
    DragList(Vector2(-40, 5));
    EXPECT_EQ(ListAt().y, 0);
    EXPECT_FALSE(m_List->routeToParent);
}

TEST_F(NestedScrollViewTest, APotentialDragStopsTheAncestorsMotionAndItsOwn)
{
    m_Outer->set_currentSpeed(Vector2(50, 0));
    m_List->set_currentSpeed(Vector2(0, 50));
    // A potential drag has no movement yet, so no route can be chosen. It goes to the ancestors
    // and to the view itself, and both lose their speed of 50.
    m_List->ReceivePotentialDrag(Pointer(Vector2(0, 0), Vector2(0, 0)));
    EXPECT_EQ(m_Outer->get_currentSpeed().x, 0);
    EXPECT_EQ(m_List->get_currentSpeed().y, 0);
}

TEST_F(NestedScrollViewTest, ASwitchedOffViewNeitherHandlesNorPassesOnAnyDrag)
{
    // The speed serves as a probe: a potential drag passed upwards would set it to zero. No frame
    // runs before the check, so nothing else slows it.
    m_Outer->set_currentSpeed(Vector2(50, 0));
    m_List->set_Disabled(true);
    // The two drags cover both paths: the first would be routed to the strip, the second would be
    // handled by the list.
    DragList(Vector2(-40, 5));
    DragList(Vector2(5, 40));
    EXPECT_EQ(OuterAt().x, 0);
    EXPECT_EQ(ListAt().y, 0);
    EXPECT_EQ(m_Outer->get_currentSpeed().x, 50) << "not even the potential drag is passed on";
}

// Switched off in the middle of a routed drag, the view never sees that drag's end; switched on
// again, its next drag along its own axis must not still go to the ancestors.
TEST_F(NestedScrollViewTest, SwitchingTheViewOffMidDragForgetsTheRoute)
{
    const struct
    {
        const char* how;
        // Plain function pointers are enough, as the lambdas in the table capture nothing.
        void (*off)(NestedScrollView*);
        void (*on)(NestedScrollView*);
    } rows[] = {
        {"flag", [](NestedScrollView* v) { v->set_Disabled(true); },
         [](NestedScrollView* v) { v->set_Disabled(false); }},
        {"component", [](NestedScrollView* v) { v->set_enabled(false); },
         [](NestedScrollView* v) { v->set_enabled(true); }},
    };
    for (const auto& row : rows)
    {
        SCOPED_TRACE(row.how);
        // Both rows share one fixture, so any movement left by the previous row is undone first.
        m_OuterContent->set_anchoredPosition(Vector2(0, 0));
        m_ListContent->set_anchoredPosition(Vector2(0, 0));
        m_List->ReceiveDragBegin(Pointer(Vector2(0, 0), Vector2(-30, 0)));
        // If no route was set here, the check after switching off would pass without proving
        // anything, so the test stops.
        ASSERT_TRUE(m_List->routeToParent);
        row.off(m_List);
        EXPECT_FALSE(m_List->routeToParent);
        row.on(m_List);
        // The list has forgotten the route and cannot pass the end on, so the strip's drag is
        // ended by hand. Otherwise it would still be active in the next row.
        m_Outer->ReceiveDragEnd(Pointer(Vector2(0, 0), Vector2(0, 0)));

        // A drag whose begin the pointer never sent: a routed flag would hand it to the strip.
        m_List->ReceiveDrag(Pointer(Vector2(-30, 30), Vector2(0, 30)));
        EXPECT_EQ(OuterAt().x, 0);
    }
}
}
