/*
 * Checks how an anchor places an object against a container widget, when it stops doing so and
 * what makes it hold back. The fixture puts the container under a frame away from the origin, so
 * mixing up world and parent space gives wrong numbers. Tests either call PlaceAnchor directly or
 * run the loop, then compare the object's position. The screen-size callback is static state
 * shared by all anchors, so it is emptied before and after each test.
 */
#include "ScriptAPI/Animation/Animation.h"
#include "ScriptAPI/Objects/GameObject.h"
#include "ScriptAPI/Objects/Transform.h"
#include "Tests/Support/UI/KitLegacyClips.h"
#include "Tests/Support/UI/KitPanelScene.h"
#include "WidgetKit/Input/UICamera.h"
#include "WidgetKit/Input/UICameraCallbacks.h"
#include "WidgetKit/Widgets/KitAnchor.h"

#include <gtest/gtest.h>

namespace kit_anchor_tests
{
using kestrum::test::KitTestQuad;
using KestrumEngine::GameObject;
using KestrumEngine::Vector2;
using KestrumEngine::Vector3;

// A 100 x 50 container widget centred at (30, 40) of its parent "Frame", which sits at (200, 0);
// the anchored object lies elsewhere.
class KitAnchorTest : public kestrum::test::KitPanelScene
{
protected:
    void SetUp() override
    {
        KitPanelScene::SetUp();
        // A handler left over from elsewhere would be invoked with this test's own and would spoil
        // the check that the callback ends up null.
        UICamera::onScreenSizeChanged = nullptr;
        m_Panel = NewPanel("Panel");
        GameObject* frame = NewHost("Frame");
        frame->get_transform()->set_parent(m_Panel->get_transform());
        frame->get_transform()->set_position(Vector3(200.0f, 0.0f, 0.0f));
        m_Container = NewQuad("Container", m_Panel, 1, nullptr);
        m_Container->get_transform()->set_parent(frame->get_transform());
        // This is relative to the frame, so the container's centre is at (230, 40) in the world.
        m_Container->get_transform()->set_localPosition(Vector3(30.0f, 40.0f, 0.0f));
        m_Container->ApplySize(100, 50);
        m_Pinned = NewHost("Pinned");
        // The depth of 5 differs from the container's 0, so a placement that copied the
        // container's depth would show.
        m_Pinned->get_transform()->set_position(Vector3(-7.0f, -9.0f, 5.0f));
    }
    void TearDown() override
    {
        UICamera::onScreenSizeChanged = nullptr;
        KitPanelScene::TearDown();
    }
    // The object is switched off while the component is added, so the anchor first becomes active
    // with its container, side and once flag in place. Callers may still change its fields before
    // they place it or run a frame.
    KitAnchor* NewAnchor(KitAnchorSide side, bool once = true)
    {
        m_Pinned->SetActive(false);
        auto* anchor = m_Pinned->AddComponent<KitAnchor>();
        anchor->anchorContainer = m_Container->get_gameObject();
        anchor->anchorSide = side;
        anchor->applyOnce = once;
        m_Pinned->SetActive(true);
        return anchor;
    }
    // Where the object sits in the container parent's space.
    Vector3 PinnedInFrame() { return m_Pinned->get_transform()->get_position() - Vector3(200.0f, 0.0f, 0.0f); }

    KitPanel* m_Panel = nullptr;
    KitTestQuad* m_Container = nullptr;
    GameObject* m_Pinned = nullptr;
};

TEST_F(KitAnchorTest, EachSideOfAContainerWidgetWithItsOffsets)
{
    // The expected point is the side's point plus the fraction of the container's size plus the
    // pixel shift. In the fifth row x is 30 + 0.1 * 100 = 40. In the last, y is 40 - 0.5 * 50 +
    // 2.4 = 17.4, which comes out as the whole number 17.
    const struct
    {
        KitAnchorSide side;
        Vector2 fraction;
        Vector2 pixels;
        Vector3 expected;
    } cases[] = {
        // The container spans x -20..80 and y 15..65 of the frame.
        {KitAnchorSide::TopRight, {0.0f, 0.0f}, {0.0f, 0.0f}, {80.0f, 65.0f, 5.0f}},
        {KitAnchorSide::BottomLeft, {0.0f, 0.0f}, {0.0f, 0.0f}, {-20.0f, 15.0f, 5.0f}},
        {KitAnchorSide::Top, {0.0f, 0.0f}, {0.0f, 0.0f}, {30.0f, 65.0f, 5.0f}},
        {KitAnchorSide::Right, {0.0f, 0.0f}, {0.0f, 0.0f}, {80.0f, 40.0f, 5.0f}},
        {KitAnchorSide::Center, {0.1f, 0.0f}, {0.0f, 0.0f}, {40.0f, 40.0f, 5.0f}},
        {KitAnchorSide::Center, {0.0f, -0.5f}, {3.0f, 2.4f}, {33.0f, 17.0f, 5.0f}},
    };
    for (const auto& row : cases)
    {
        // The pixel shift is part of the trace because two rows use the same side; it is 0 in one
        // and 3 in the other.
        SCOPED_TRACE(static_cast<int>(row.side) * 100 + static_cast<int>(row.pixels.x));
        // The previous row moved the object, so each row starts again from the same place and
        // depth.
        m_Pinned->get_transform()->set_position(Vector3(-7.0f, -9.0f, 5.0f));
        KitAnchor* anchor = NewAnchor(row.side);
        anchor->fractionOffset = row.fraction;
        anchor->pixelShift = row.pixels;
        anchor->PlaceAnchor();
        const Vector3 at = PinnedInFrame();
        EXPECT_FLOAT_EQ(at.x, row.expected.x);
        EXPECT_FLOAT_EQ(at.y, row.expected.y);
        EXPECT_FLOAT_EQ(at.z, row.expected.z) << "the depth is kept";
        // Removed at once, so the next row's anchor is the only one on the object.
        KestrumEngine::Object::DestroyImmediate(anchor);
    }
}

TEST_F(KitAnchorTest, AppliedOnceItSwitchesOffAndMovesAgainOnlyWhenTheScreenChanges)
{
    KitAnchor* anchor = NewAnchor(KitAnchorSide::TopRight);
    m_Loop->RunFrame();
    EXPECT_FALSE(anchor->get_enabled());
    EXPECT_FLOAT_EQ(PinnedInFrame().x, 80.0f);
    // The centre stays at 30, so the right edge goes from 80 to 130.
    m_Container->ApplySize(200, 50);
    m_Loop->RunFrame();
    EXPECT_FLOAT_EQ(PinnedInFrame().x, 80.0f) << "disabled: the wider container is not followed";
    // The handler has to be there although the anchor is disabled. The check is fatal because the
    // next line calls through the pointer.
    ASSERT_NE(UICamera::onScreenSizeChanged, nullptr);
    UICamera::onScreenSizeChanged->Invoke();
    EXPECT_FLOAT_EQ(PinnedInFrame().x, 130.0f);
    // The handler moves the object without switching the anchor back on.
    EXPECT_FALSE(anchor->get_enabled());
    KestrumEngine::Object::DestroyImmediate(anchor);
    EXPECT_EQ(UICamera::onScreenSizeChanged, nullptr) << "its handler leaves with it";
}

TEST_F(KitAnchorTest, WithNothingToFollowItWaitsAndAPlayingAnimationIsLeftAlone)
{
    KitAnchor* anchor = NewAnchor(KitAnchorSide::Center, true);
    // Both sources are cleared before a frame has run. The anchor is set to apply once, yet a call
    // that placed nothing must not count as that one time.
    anchor->anchorContainer = nullptr;
    anchor->anchorCamera = nullptr;
    anchor->PlaceAnchor();
    EXPECT_TRUE(anchor->get_enabled()) << "no container and no camera: it keeps running";
    EXPECT_EQ(m_Pinned->get_transform()->get_position(), Vector3(-7.0f, -9.0f, 5.0f));

    kestrum::test::KitLegacyClips clips;
    KestrumEngine::Animation* animation = clips.AddTo(m_Pinned, {{"sway", 10.0f}});
    // The animation was added after the anchor became active, so the test hands it over itself.
    anchor->ownAnimation = animation;
    animation->Play(corvane::String::New("sway"));
    // With a container again, the playing animation is the one thing left to hold the anchor back.
    // A placement would take the object to (230, 40), far from where it is.
    anchor->anchorContainer = m_Container->get_gameObject();
    const Vector3 before = m_Pinned->get_transform()->get_position();
    anchor->PlaceAnchor();
    EXPECT_EQ(m_Pinned->get_transform()->get_position(), before) << "an animated object is left alone";
    EXPECT_TRUE(anchor->get_enabled());
}
}
