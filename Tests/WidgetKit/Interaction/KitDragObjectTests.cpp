/*
 * Drags a card, and in the second fixture the corner of a box, by scripted touches and checks the
 * resulting position or size. In both, the first drag notification only fixes the point that later
 * movement is measured from, so each script needs at least two moves before anything changes.
 * Touch y grows downwards and world y upwards, which turns the sign of vertical movement. The
 * resize fixture builds on the drag fixture and switches its drag object off.
 */
#include "ScriptAPI/Math/Mathf.h"
#include "ScriptAPI/Objects/GameObject.h"
#include "ScriptAPI/Objects/Transform.h"
#include "Tests/Support/UI/KitTouchScene.h"
#include "WidgetKit/Input/UICamera.h"
#include "WidgetKit/Interaction/KitDragObject.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace kit_drag_object_tests
{
using kestrum::test::KitTestQuad;
using KestrumEngine::Vector3;

// A 100-point card at (250, 240) in a panel whose area is the whole 320 x 480 screen.
class KitDragObjectTest : public kestrum::test::KitTouchScene
{
protected:
    void SetUp() override
    {
        KitTouchScene::SetUp();
        NewEventCamera("Eye", 0.0f);
        m_Panel = NewPanel("Table");
        // Centred on the screen, so the panel covers x from 0 to 320 and the card, 200 to 300,
        // starts 20 short of the right edge.
        m_Panel->get_transform()->set_position(Vector3(160.0f, 240.0f, 0.0f));
        m_Card = NewTarget("Card", m_Panel, 250.0f, 240.0f, 100, 1);
        m_Drag = m_Card->get_gameObject()->AddComponent<KitDragObject>();
        // What moves is named separately from what is grabbed; another test points this at a
        // different object.
        m_Drag->moveTarget = m_Card->get_transform();
        Frame();
    }
    Vector3 CardAt() { return m_Card->get_transform()->get_position(); }
    // Down at the card, then each point in turn, one frame each.
    void PressAndMove(const std::vector<std::pair<int, int>>& points)
    {
        std::vector<std::string> script{"touch-down 1 250 240", "frame"};
        for (const auto& [x, y] : points)
        {
            script.push_back("touch-move 1 " + std::to_string(x) + " " + std::to_string(y));
            script.push_back("frame");
        }
        Run(script);
    }

    KitPanel* m_Panel = nullptr;
    KitTestQuad* m_Card = nullptr;
    KitDragObject* m_Drag = nullptr;
};

TEST_F(KitDragObjectTest, TheFirstDragOnlyFindsTheFingerAndLaterOnesMoveByTheAxisScale)
{
    const struct
    {
        // Multiplies the movement per axis. From (200, 200) to (180, 170) the finger goes 20 left
        // and 30 up, so a scale of (1, 0, 0) keeps the -20 and drops the 30.
        Vector3 axisScale;
        Vector3 moved;
    } cases[] = {
        {{1.0f, 1.0f, 0.0f}, {-20.0f, 30.0f, 0.0f}},
        {{1.0f, 0.0f, 0.0f}, {-20.0f, 0.0f, 0.0f}},
        {{0.0f, 1.0f, 0.0f}, {0.0f, 30.0f, 0.0f}},
    };
    for (const auto& row : cases)
    {
        SCOPED_TRACE(row.axisScale.x * 10 + row.axisScale.y);
        m_Card->get_transform()->set_position(Vector3(250.0f, 240.0f, 0.0f));
        m_Drag->set_axisScale(row.axisScale);
        // Without inertia the card stops with the finger, so its place can be checked exactly.
        m_Drag->dragMotion = KitDragMotion::NoInertia;
        // This move of 50 left and 40 up is the one that only finds the finger, so the card must
        // still be at its start.
        PressAndMove({{200, 200}});
        EXPECT_EQ(CardAt().x, 250.0f) << "the drag's first notification";
        EXPECT_EQ(CardAt().y, 240.0f);
        Run({"touch-move 1 180 170", "frame"});
        EXPECT_NEAR(CardAt().x, 250.0f + row.moved.x, 0.01f);
        EXPECT_NEAR(CardAt().y, 240.0f + row.moved.y, 0.01f) << "touch y grows downwards";
        Run({"touch-up 1 180 170", "frame"});
    }
}

TEST_F(KitDragObjectTest, ReleasedWithSpeedItCoastsAndComesToRestOnWholeUnits)
{
    m_Drag->inertiaAmount = 100.0f;
    // The first move finds the finger; the two of 13 to the left that follow give the card its
    // speed.
    PressAndMove({{200, 240}, {187, 240}, {174, 240}});
    const float released = CardAt().x;
    Run({"touch-up 1 174 240"});
    // Forty frames of a quarter second are ten seconds, time for the inertia to die down.
    for (int i = 0; i < 40; ++i)
        Frame();
    // Rounding applies to the local position, relative to the panel, so that is what is compared.
    const Vector3 rest = m_Card->get_transform()->get_localPosition();
    EXPECT_LT(CardAt().x, released - 1.0f) << "the inertia carried it on to the left";
    EXPECT_EQ(rest.x, KestrumEngine::Mathf::Round(rest.x));
    EXPECT_EQ(rest.y, KestrumEngine::Mathf::Round(rest.y));
    EXPECT_LT(m_Drag->inertia.get_magnitude(), KitDragObject::kStillInertia);
}

TEST_F(KitDragObjectTest, TheWheelPushesByAFiftiethOfItsMotionPerUnit)
{
    m_Drag->wheelMotion = Vector3(0.0f, 100.0f, 0.0f);
    m_Drag->OnScrollBy(1.0f);
    // One unit with a motion of 100 leaves -5: the push is stored with its sign turned, and the
    // card still moves up.
    EXPECT_FLOAT_EQ(m_Drag->wheelScroll.y, -5.0f);
    EXPECT_FLOAT_EQ(m_Drag->wheelScroll.x, 0.0f);
    const float before = CardAt().y;
    Frame();
    EXPECT_GT(CardAt().y, before) << "the scroll drives the inertia against its own sign";
    m_Drag->set_enabled(false);
    m_Drag->OnScrollBy(1.0f);
    // The frame has drawn the scroll back towards zero; a push accepted now would take it to -5 or
    // below again.
    EXPECT_GT(m_Drag->wheelScroll.y, -5.0f) << "a disabled object takes no wheel";
}

TEST_F(KitDragObjectTest, KeptInsideItNeverLeavesWithoutInertiaAndSpringsBackWithIt)
{
    for (KitDragMotion motion : {KitDragMotion::NoInertia, KitDragMotion::InertiaAndSpring})
    {
        SCOPED_TRACE(static_cast<int>(motion));
        m_Card->get_transform()->set_position(Vector3(250.0f, 240.0f, 0.0f));
        m_Drag->keepInsidePanel = true;
        m_Drag->dragMotion = motion;
        // The second move asks for 27 to the right, which would put the card's right edge at 327,
        // 7 past the panel. Only the motion with a spring may show that while the finger is down.
        PressAndMove({{292, 240}, {319, 240}});
        const float rightEdge = CardAt().x + 50.0f;
        if (motion == KitDragMotion::NoInertia)
            EXPECT_LE(rightEdge, 320.5f) << "held at the panel's edge while dragged";
        else
            EXPECT_GT(rightEdge, 320.5f) << "dragged past the edge";
        Run({"touch-up 1 319 240", "frame"});
        // Five seconds for the spring to bring the card back; without inertia nothing has to
        // change.
        for (int i = 0; i < 20; ++i)
            Frame();
        EXPECT_LE(CardAt().x + 50.0f, 320.5f) << "inside after the release";
    }
}

TEST_F(KitDragObjectTest, ConfinementWithoutAPanelSwitchesItselfOff)
{
    KestrumEngine::GameObject* loose = NewHost("Loose");
    // This object has no panel above it, so the search must come back empty and clear the flag.
    m_Drag->moveTarget = loose->get_transform();
    m_Drag->keepInsidePanel = true;
    m_Drag->FindLimitPanel();
    EXPECT_FALSE(m_Drag->keepInsidePanel);
    EXPECT_EQ(m_Drag->limitPanel, nullptr);
}

// A 200 x 120 widget grabbed at its bottom-right corner, at (160, 240).
class KitDragResizeTest : public KitDragObjectTest
{
protected:
    void SetUp() override
    {
        KitDragObjectTest::SetUp();
        // Otherwise the card could answer touches meant for the handle.
        m_Drag->set_enabled(false);
        m_Box = NewTarget("Box", m_Panel, 160.0f, 240.0f, 20, 2);
        // Centred at (160, 240), this size puts the bottom-right corner at (260, 180), where the
        // handle is placed.
        m_Box->ApplySize(200, 120);
        m_Handle = NewTarget("Handle", m_Panel, 260.0f, 180.0f, 20, 3);
        m_Resize = m_Handle->get_gameObject()->AddComponent<KitDragResize>();
        m_Resize->resizeTarget = m_Box;
        Frame();
    }
    KitTestQuad* m_Box = nullptr;
    KitTestQuad* m_Handle = nullptr;
    KitDragResize* m_Resize = nullptr;
};

TEST_F(KitDragResizeTest, DraggingTheCornerResizesFromTheStartAndNeverBelowTheSmallestSize)
{
    const struct
    {
        int x, y;
        // In the second row the finger ends 230 left and 120 up of the grab, which would give -30
        // by 0; both sides stop at 100.
        int width, height;
    } cases[] = {
        // The grab lands where the drag starts, at (330, 420): 50 right and 20 down of it.
        {380, 440, 250, 140},
        {100, 300, 100, 100},
        {332, 420, 202, 120},
    };
    for (const auto& row : cases)
    {
        SCOPED_TRACE(row.x);
        // Resizing counts from the size at the start of the drag, so each row needs the box back
        // at 200 x 120.
        m_Box->ApplySize(200, 120);
        m_Box->get_transform()->set_position(Vector3(160.0f, 240.0f, 0.0f));
        const std::string down = "touch-down 1 260 300";
        const std::string far = "touch-move 1 " + std::to_string(row.x) + " " + std::to_string(row.y);
        Run({down, "frame", "touch-move 1 330 420", "frame", far, "frame"});
        EXPECT_EQ(m_Box->get_width(), row.width);
        EXPECT_EQ(m_Box->get_height(), row.height);
        Run({"touch-up 1 " + std::to_string(row.x) + " " + std::to_string(row.y), "frame"});
        EXPECT_FALSE(m_Resize->isResizing);
    }
}
}
