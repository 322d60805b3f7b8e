/*
 * Drags an item around a small scene and checks who carries it, where it lands and what is left
 * afterwards. Some tests play scripted touches through the event camera, so hit testing and timing
 * take part; others set UICamera's active pointer and call the handlers themselves to isolate one
 * rule. In those the pointer has to be set before each call, since the item tells its own touch
 * from others by it. The carry parent is static and outlives a scene, so it is reset around every
 * test.
 */
#include "ScriptAPI/Objects/GameObject.h"
#include "ScriptAPI/Objects/Transform.h"
#include "ScriptAPI/Physics/Collider.h"
#include "Tests/Support/UI/KitTouchScene.h"
#include "WidgetKit/Core/UnscaledClock.h"
#include "WidgetKit/Input/PointerState.h"
#include "WidgetKit/Input/UICamera.h"
#include "WidgetKit/Interaction/KitDragDropItem.h"
#include "WidgetKit/Kernel/KitRoot.h"
#include "WidgetKit/Widgets/KitDragScrollView.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace kit_drag_drop_tests
{
using kestrum::test::KitTestQuad;
using KestrumEngine::GameObject;
using KestrumEngine::Transform;
using KestrumEngine::Vector2;
using KestrumEngine::Vector3;

// An item at (60, 240) and a drop bin at (240, 240) with a slot for what is dropped and a lid
// child of its own; touches at (x, y) reach the world point (x, 480 - y).
class KitDragDropTest : public kestrum::test::KitTouchScene
{
protected:
    void SetUp() override
    {
        KitTouchScene::SetUp();
        // A carry parent left by an earlier test would take the item away from the parents
        // expected here.
        KitDragDropRoot::carryParent = nullptr;
        NewEventCamera("Eye", 0.0f);
        m_Panel = NewPanel("Shelf");
        KitTestQuad* bin = NewTarget("Bin", m_Panel, 240.0f, 240.0f, 80, 1);
        m_Bin = bin->get_gameObject();
        GameObject* slot = NewHost("Slot");
        slot->get_transform()->set_parent(m_Bin->get_transform());
        m_Slot = slot->get_transform();
        // The container sits on the bin but names the slot, so a dropped item ends up under "Slot"
        // and not directly under "Bin".
        m_Bin->AddComponent<KitDragDropContainer>()->dropParent = m_Slot;
        // The bin reaches from 200 to 280 in world y and the lid from 285 to 315. They do not
        // overlap, so a drop on the lid finds the container only by way of the lid's parent.
        KitTestQuad* lid = NewTarget("Lid", m_Panel, 240.0f, 300.0f, 30, 2);
        lid->get_transform()->set_parent(m_Bin->get_transform());
        m_Item = NewTarget("Item", m_Panel, 60.0f, 240.0f, 40, 3)->get_gameObject()->AddComponent<KitDragDropItem>();
        Frame();
    }
    void TearDown() override
    {
        KitDragDropRoot::carryParent = nullptr;
        KitTouchScene::TearDown();
    }
    // Press at the item, move in steps to the point, release there.
    void DragTo(int x, int y)
    {
        std::vector<std::string> script{"touch-down 1 60 240", "frame"};
        for (int step = 1; step <= 4; ++step)
        {
            // Multiplying before dividing makes the last step land exactly on the target even when
            // the earlier ones are cut: for x = 150 the steps are 82, 105, 127 and 150.
            const int px = 60 + (x - 60) * step / 4;
            const int py = 240 + (y - 240) * step / 4;
            script.push_back("touch-move 1 " + std::to_string(px) + " " + std::to_string(py));
            script.push_back("frame");
        }
        // Released where the last move ended, so the release adds no movement.
        script.push_back("touch-up 1 " + std::to_string(x) + " " + std::to_string(y));
        script.push_back("frame");
        Run(script);
    }
    // Counts the source and any copy, as both carry the component; objects already destroyed are
    // left out.
    static int LiveItems()
    {
        int alive = 0;
        for (KitDragDropItem* item : *KestrumEngine::Object::FindObjectsOfType<KitDragDropItem>())
            alive += KestrumEngine::Object::op_Implicit(item) ? 1 : 0;
        return alive;
    }
    // Needs an item that has a parent, as the chain is followed without a check.
    std::string ParentOfItem() { return m_Item->get_transform()->get_parent()->get_gameObject()->get_name()->ToUtf8(); }

    KitPanel* m_Panel = nullptr;
    GameObject* m_Bin = nullptr;
    Transform* m_Slot = nullptr;
    KitDragDropItem* m_Item = nullptr;
};

TEST_F(KitDragDropTest, DragsCarryTheItemOrACopyAndDropItUnderAContainerOrBackHome)
{
    // Points are in touch coordinates: the lid row's y of 180 is world y 300. A drop onto nothing
    // gives the item its old parent back but leaves it where it was released, hence "Shelf"
    // together with moved. A copy or a refused drag leaves the source at (60, 240).
    const struct
    {
        const char* name;
        KitDragStartRule rule;
        bool copy;
        int x, y;
        const char* parent;
        bool moved;
    } cases[] = {
        {"onto the bin", KitDragStartRule::Free, false, 240, 240, "Slot", true},
        {"onto the bin's lid", KitDragStartRule::Free, false, 240, 180, "Slot", true},
        {"onto nothing", KitDragStartRule::Free, false, 150, 400, "Shelf", true},
        {"a copy onto the bin", KitDragStartRule::Free, true, 240, 240, "Shelf", false},
        {"across when only upward drags carry", KitDragStartRule::MostlyVertical, false, 240, 240, "Shelf", false},
        {"across when across drags carry", KitDragStartRule::MostlyHorizontal, false, 240, 240, "Slot", true},
    };
    for (const auto& row : cases)
    {
        SCOPED_TRACE(row.name);
        Transform* item = m_Item->get_transform();
        // The parent is set first, so the world position that follows holds whatever the change of
        // parent did to the item.
        item->set_parent(m_Panel->get_transform());
        item->set_position(Vector3(60.0f, 240.0f, 0.0f));
        m_Item->startRule = row.rule;
        m_Item->dragCopy = row.copy;
        DragTo(row.x, row.y);
        Frame();
        EXPECT_EQ(ParentOfItem(), row.parent);
        const Vector3 at = item->get_position();
        if (row.moved)
        {
            EXPECT_NEAR(at.x, static_cast<float>(row.x), 1.0f);
            EXPECT_NEAR(at.y, 480.0f - static_cast<float>(row.y), 1.0f);
        }
        else
        {
            EXPECT_NEAR(at.x, 60.0f, 0.01f);
            EXPECT_NEAR(at.y, 240.0f, 0.01f);
        }
        EXPECT_EQ(LiveItems(), 1) << "no copy outlives its drop";
        // The next row presses this same item again, so a collider left off or a drag left open
        // would spill over into it.
        EXPECT_TRUE(m_Item->get_gameObject()->GetComponent<KestrumEngine::BoxCollider>()->get_enabled());
        EXPECT_FALSE(m_Item->isDragging);
    }
}

TEST_F(KitDragDropTest, TheDirectionRulesCompareTheWholeMovementWithEqualMagnitudesPassing)
{
    const struct
    {
        KitDragStartRule rule;
        // Magnitudes are compared, so signs do not matter: (-6, 5) is mostly horizontal because 6
        // >= 5, while (5, -4) is not mostly vertical because 4 < 5. AfterHold refuses any drag
        // start, however long the movement.
        Vector2 moved;
        bool carried;
    } cases[] = {
        {KitDragStartRule::MostlyHorizontal, {5.0f, 5.0f}, true},
        {KitDragStartRule::MostlyHorizontal, {4.0f, 5.0f}, false},
        {KitDragStartRule::MostlyHorizontal, {-6.0f, 5.0f}, true},
        {KitDragStartRule::MostlyVertical, {5.0f, 5.0f}, true},
        {KitDragStartRule::MostlyVertical, {5.0f, -4.0f}, false},
        {KitDragStartRule::Free, {0.0f, 9.0f}, true},
        {KitDragStartRule::AfterHold, {50.0f, 0.0f}, false},
    };
    PointerState* touch = UICamera::TouchPointer(7);
    for (const auto& row : cases)
    {
        SCOPED_TRACE(static_cast<int>(row.rule) * 100 + static_cast<int>(row.moved.x * 10 + row.moved.y));
        m_Item->startRule = row.rule;
        UICamera::activePointer = touch;
        m_Item->OnPointerPress(true);
        // Written between the press and the drag start, which decides on this total and not on the
        // last delta.
        touch->movedSincePress = row.moved;
        m_Item->OnDragStart();
        EXPECT_EQ(m_Item->isDragging, row.carried);
        // Also called for rows that were refused, so ending a drag that never began has to do
        // nothing. The release then readies the item for the next row.
        m_Item->EndDrag(nullptr);
        m_Item->OnPointerPress(false);
    }
}

TEST_F(KitDragDropTest, AHeldItemIsCarriedAfterItsHoldTimeAndNotBefore)
{
    m_Item->startRule = KitDragStartRule::AfterHold;
    // Frames of a quarter second add up without rounding, which lets the test hit the limit of 1.0
    // exactly.
    m_Item->holdSeconds = 1.0f;
    Run({"touch-down 1 60 240", "frame", "frame"});
    EXPECT_FALSE(m_Item->isDragging) << "half a second held";
    // Moves 50 across, enough to raise a drag, which this rule ignores. The hold keeps counting
    // although the finger has moved.
    Run({"touch-move 1 110 240", "frame"});
    EXPECT_FALSE(m_Item->isDragging) << "a drag does not start a held item";
    Run({"frame", "frame"});
    EXPECT_FALSE(m_Item->isDragging) << "held exactly a second (frames of a quarter second)";
    // The comparison is strict: a hold equal to holdSeconds is not enough, and the item is lifted
    // one frame later, at 1.25 s.
    Run({"frame"});
    EXPECT_TRUE(m_Item->isDragging) << "held past a second";
    Run({"touch-up 1 110 240", "frame"});
    EXPECT_FALSE(m_Item->isDragging) << "the release puts it down";
    EXPECT_TRUE(m_Item->get_gameObject()->GetComponent<KestrumEngine::BoxCollider>()->get_enabled());
}

TEST_F(KitDragDropTest, ACarriedCopyGoesHoweverItsCarryingEnds)
{
    enum class End
    {
        Release,
        Pause,
        DisableCopy,
        DestroySource,
    };
    const struct
    {
        const char* name;
        End end;
    } cases[] = {{"released after a hold", End::Release},
                 {"the game paused", End::Pause},
                 {"the copy disabled", End::DisableCopy},
                 {"the source destroyed", End::DestroySource}};
    for (const auto& row : cases)
    {
        SCOPED_TRACE(row.name);
        // A destroyed object leaves a non-null pointer behind, so the engine is asked whether the
        // item still lives. A row that follows the destruction of the source gets a new item.
        if (!KestrumEngine::Object::op_Implicit(m_Item))
            m_Item =
                NewTarget("Item", m_Panel, 60.0f, 240.0f, 40, 3)->get_gameObject()->AddComponent<KitDragDropItem>();
        m_Item->dragCopy = true;
        m_Item->startRule = KitDragStartRule::AfterHold;
        // The hold time keeps its default, which has to run out within these six frames.
        Run({"touch-down 1 60 240", "frame", "frame", "frame", "frame", "frame", "frame"});
        ASSERT_EQ(LiveItems(), 2) << "the copy is carried";
        // Kept in a local because the source, and carriedCopy with it, may be gone by the time the
        // copy is checked.
        GameObject* copy = m_Item->carriedCopy;
        ASSERT_TRUE(KestrumEngine::Object::op_Implicit(copy));
        switch (row.end)
        {
        case End::Release: Run({"touch-up 1 60 240", "frame"}); break;
        case End::Pause:
            UICamera::get_primaryEventCamera()->OnApplicationPause(true);
            // The finger is lifted in this case too, so that touch 1 can go down again in the next
            // row.
            Run({"touch-up 1 60 240", "frame"});
            break;
        case End::DisableCopy:
            // Switches off only the component; the whole copied object has to go with it.
            copy->GetComponent<KitDragDropItem>()->set_enabled(false);
            Frame();
            EXPECT_FALSE(KestrumEngine::Object::op_Implicit(copy)) << "gone while the finger is still down";
            Run({"touch-up 1 60 240", "frame"});
            break;
        case End::DestroySource:
            KestrumEngine::Object::Destroy(m_Item->get_gameObject());
            Frame();
            EXPECT_FALSE(KestrumEngine::Object::op_Implicit(copy)) << "gone while the finger is still down";
            Run({"touch-up 1 60 240", "frame"});
            break;
        }
        Frame();
        EXPECT_FALSE(KestrumEngine::Object::op_Implicit(copy));
        EXPECT_EQ(LiveItems(), row.end == End::DestroySource ? 0 : 1);
    }
}

TEST_F(KitDragDropTest, AnotherTouchNeitherMovesNorDropsTheItem)
{
    PointerState* first = UICamera::TouchPointer(1);
    PointerState* second = UICamera::TouchPointer(2);
    UICamera::activePointer = first;
    m_Item->OnPointerPress(true);
    // Starts the carrying directly, without passing the direction rule.
    m_Item->BeginDrag();
    const Vector3 start = m_Item->get_transform()->get_localPosition();
    UICamera::activePointer = second;
    // The active pointer is now one that did not press the item, so both the move and the end must
    // be ignored.
    m_Item->OnDragMove(Vector2(30.0f, 0.0f));
    m_Item->OnDragEnd();
    EXPECT_TRUE(m_Item->isDragging);
    EXPECT_EQ(m_Item->get_transform()->get_localPosition().x, start.x);
    UICamera::activePointer = first;
    m_Item->OnDragMove(Vector2(30.0f, 0.0f));
    // No KitRoot is in the panel here, so 30 pixels are 30 units; the next test adds one and gets
    // a scaled delta.
    EXPECT_EQ(m_Item->get_transform()->get_localPosition().x, start.x + 30.0f);
}

TEST_F(KitDragDropTest, TheDeltaIsScaledByTheRootAndCarriedItemsGoUnderTheCarryRoot)
{
    auto* root = m_Panel->get_gameObject()->AddComponent<KitRoot>();
    GameObject* carrier = NewHost("Carrier");
    carrier->AddComponent<KitDragDropRoot>();
    // Holds without a frame in between: enabling the root registers its transform at once, and
    // disabling it below clears the static again.
    ASSERT_EQ(KitDragDropRoot::carryParent, carrier->get_transform());
    const float adjustment = root->get_PixelAdjustment();
    UICamera::activePointer = UICamera::TouchPointer(1);
    m_Item->OnPointerPress(true);
    m_Item->BeginDrag();
    EXPECT_EQ(ParentOfItem(), "Carrier");
    // Read after the drag has begun, because going under the carrier changes what the local
    // position is relative to.
    const Vector3 start = m_Item->get_transform()->get_localPosition();
    EXPECT_EQ(start.z, 0.0f);
    m_Item->OnDragMove(Vector2(10.0f, 4.0f));
    const Vector3 moved = m_Item->get_transform()->get_localPosition();
    EXPECT_FLOAT_EQ(moved.x - start.x, 10.0f * adjustment);
    EXPECT_FLOAT_EQ(moved.y - start.y, 4.0f * adjustment);
    m_Item->OnDragEnd();
    EXPECT_EQ(ParentOfItem(), "Shelf") << "nothing under the pointer: home again";
    carrier->GetComponent<KitDragDropRoot>()->set_enabled(false);
    EXPECT_EQ(KitDragDropRoot::carryParent, nullptr);
}

TEST_F(KitDragDropTest, TheScrollForwarderWakesOnlyAtTheEndOfTheDropFrame)
{
    auto* forwarder = m_Item->get_gameObject()->AddComponent<KitDragScrollView>();
    // SetUp's frame ran before the forwarder existed, so Start is called by hand for the item to
    // find it.
    m_Item->Start();
    UICamera::activePointer = UICamera::TouchPointer(1);
    m_Item->OnPointerPress(true);
    m_Item->BeginDrag();
    EXPECT_FALSE(forwarder->get_enabled()) << "a carried item scrolls nothing";
    m_Item->OnDragEnd();
    EXPECT_FALSE(forwarder->get_enabled()) << "still within the drop frame";
    Frame();
    EXPECT_TRUE(forwarder->get_enabled());
}
}
