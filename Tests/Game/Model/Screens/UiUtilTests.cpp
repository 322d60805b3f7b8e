/*
 * Checks the helpers for rectangles, coordinates, sorting, copies and tweens on a small canvas
 * with known numbers. The fixture sets a fixed screen of 1024 x 768 and places one box, from which
 * the expected edges can be worked out by hand. Where a camera takes part it is orthographic and
 * sees as many world units as the screen has pixels, so a world point only shifts by half the
 * screen. The last test also needs running frames, because the tween ends and calls back in the
 * frame loop.
 */
#include "Game/Base/GameAssembly.h"
#include "Game/Model/Screens/UiUtil.h"
#include "Platform/Corvane/String.h"
#include "Platform/Corvane/System/Action.h"
#include "Runtime/UICanvas/Canvas.h"
#include "ScriptAPI/Objects/GameObject.h"
#include "ScriptAPI/Objects/Transform.h"
#include "ScriptAPI/Rendering/Camera.h"
#include "ScriptAPI/UI/Canvas.h"
#include "ScriptAPI/UI/RectTransform.h"
#include "Tests/Support/FixedScreen.h"
#include "Tests/Support/ScreenTestSupport.h"
#include "WidgetKit/Tweens/KitTweenPosition.h"

#include <gtest/gtest.h>

namespace ui_util_tests
{
using KestrumEngine::GameObject;
using KestrumEngine::Rect;
using KestrumEngine::RectTransform;
using KestrumEngine::Vector2;
using KestrumEngine::Vector3;

// Counts the tween callbacks.
class TweenListener : public corvane::Object
{
    CORVANE_CLASS(TweenListener, corvane::Object)

public:
    static void OnDone() { ++s_Calls; }
    // Static because the callback has no instance; the test that uses it sets it back to zero
    // first.
    static inline int s_Calls = 0;
};
}

CORVANE_DEFINE_CLASS(ui_util_tests::TweenListener, GameAssembly, "Tests", "TweenListener", corvane::kClassPublic,
                     CORVANE_METHOD(OnDone))

namespace ui_util_tests
{
// A canvas on a 1024 x 768 screen with one 100 x 50 box in it, centred at (200, 100).
class UiUtilTest : public kestrum::test::ScreenFixture
{
protected:
    void SetUp() override
    {
        ScreenFixture::SetUp();
        SetScreenManager(&m_Screen);
        m_CanvasHost = DestroyedAtTearDown(GameObject::New(corvane::String::New("Canvas")));
        m_CanvasHost->AddComponent<RectTransform>();
        m_Canvas = m_CanvasHost->AddComponent<KestrumEngine::Canvas>();
        m_Box = NewBox("Box", Vector2(100.0f, 50.0f), Vector3(200.0f, 100.0f, 0.0f));
    }
    void TearDown() override
    {
        // The manager points at a member of this fixture, so it is unset before the fixture goes
        // away.
        SetScreenManager(nullptr);
        ScreenFixture::TearDown();
    }
    RectTransform* NewBox(const char* name, Vector2 size, Vector3 position)
    {
        auto* box = GameObject::New(corvane::String::New(name))->AddComponent<RectTransform>();
        // The parent comes first and the position last, so the position given is the final place
        // in the world, whatever the parent does to it.
        box->SetParent(m_CanvasHost->get_transform(), false);
        box->set_sizeDelta(size);
        box->set_position(position);
        return box;
    }
    static void ExpectRect(const Rect& rect, float x, float y, float width, float height)
    {
        EXPECT_NEAR(rect.x, x, 1e-3f);
        EXPECT_NEAR(rect.y, y, 1e-3f);
        EXPECT_NEAR(rect.width, width, 1e-3f);
        EXPECT_NEAR(rect.height, height, 1e-3f);
    }

    kestrum::test::FixedScreen m_Screen{1024, 768};
    GameObject* m_CanvasHost = nullptr;
    KestrumEngine::Canvas* m_Canvas = nullptr;
    RectTransform* m_Box = nullptr;
};

TEST_F(UiUtilTest, TheWorldRectBoundsTheCornersAlsoOfATurnedBox)
{
    // Centre (200, 100) less half of 100 x 50 gives the corner (150, 75). Turned by 90 degrees the
    // box is 50 wide and 100 high around the same centre, so the corner moves to (175, 50).
    ExpectRect(UiUtil::GetWorldRect(m_Box), 150.0f, 75.0f, 100.0f, 50.0f);
    m_Box->set_localRotation(KestrumEngine::Quaternion::Euler(0.0f, 0.0f, 90.0f));
    ExpectRect(UiUtil::GetWorldRect(m_Box), 175.0f, 50.0f, 50.0f, 100.0f);
}

TEST_F(UiUtilTest, TheScreenRectGoesThroughTheCanvasCameraUnlessTheCanvasDrawsOverTheScreen)
{
    // An orthographic camera that sees 768 units from top to bottom, centred on the world's
    // origin: a world point lands half a screen up and right of where it is.
    auto* camera = GameObject::New(corvane::String::New("Camera"))->AddComponent<KestrumEngine::Camera>();
    camera->set_orthographic(true);
    // The size is half the visible height: 384 up and down makes 768 units, one for each pixel of
    // the screen.
    camera->set_orthographicSize(384.0f);
    camera->get_transform()->set_position(Vector3(0.0f, 0.0f, -10.0f));
    m_Canvas->set_worldCamera(camera);
    struct Case
    {
        int32_t renderMode;
        float x, y;
    };
    // Mode 0 ignores the camera and keeps the world numbers. Through the camera half the screen is
    // added: 150 + 512 = 662 and 75 + 384 = 459.
    const Case cases[] = {{0, 150.0f, 75.0f}, {1, 662.0f, 459.0f}, {2, 662.0f, 459.0f}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.renderMode);
        static_cast<UI::Canvas*>(m_Canvas->GetNativePointer())->SetStoredRenderMode(c.renderMode);
        ExpectRect(UiUtil::GetScreenRect(m_Box, m_Canvas), c.x, c.y, 100.0f, 50.0f);
    }
}

TEST_F(UiUtilTest, AWorldPointLandsInCanvasUnitsAroundTheCanvasPivot)
{
    auto* camera = GameObject::New(corvane::String::New("Camera"))->AddComponent<KestrumEngine::Camera>();
    camera->set_orthographic(true);
    camera->set_orthographicSize(384.0f);
    camera->get_transform()->set_position(Vector3(0.0f, 0.0f, -10.0f));
    auto* canvasRect = static_cast<RectTransform*>(m_CanvasHost->get_transform());
    // The canvas differs in size from the screen on purpose. 0.1875 of 800 is 150 and 0.125 of 600
    // is 75, while an answer left in screen pixels would be (192, 96).
    canvasRect->set_sizeDelta(Vector2(800.0f, 600.0f));
    // (192, 96) is at 0.6875, 0.625 of the view: 0.1875 and 0.125 of the canvas from its centre.
    const Vector2 point = UiUtil::WorldToCanvasPoint(canvasRect, camera, Vector3(192.0f, 96.0f, 0.0f));
    EXPECT_NEAR(point.x, 150.0f, 1e-2f);
    EXPECT_NEAR(point.y, 75.0f, 1e-2f);
}

TEST_F(UiUtilTest, OverlapAndContainmentFollowTheWorldRect)
{
    struct Case
    {
        Vector3 otherAt;
        bool overlaps;
    };
    // The box covers 150 to 250 across and 75 to 125 upwards. A box at x 260 starts at 210 and
    // overlaps, one at 330 starts at 280 and misses, and one at y 160 starts at 135, so it misses
    // by height alone.
    const Case cases[] = {
        {{260.0f, 100.0f, 0.0f}, true}, {{330.0f, 100.0f, 0.0f}, false}, {{200.0f, 160.0f, 0.0f}, false}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.otherAt.x);
        RectTransform* other = NewBox("Other", Vector2(100.0f, 50.0f), c.otherAt);
        EXPECT_EQ(UiUtil::Overlaps(m_Box, other), c.overlaps);
        // Destroyed at once, so the boxes of earlier cases do not pile up on the canvas.
        KestrumEngine::Object::DestroyImmediate(other->get_gameObject());
    }
    // The right edge lies at 250, so the two points stand one unit inside and one unit outside it.
    EXPECT_TRUE(UiUtil::ContainsWorldPoint(m_Box, Vector2(249.0f, 99.0f)));
    EXPECT_FALSE(UiUtil::ContainsWorldPoint(m_Box, Vector2(251.0f, 99.0f)));
}

TEST_F(UiUtilTest, CanvasSortingTakesTheLayerAndAddsOnlyANonZeroOffset)
{
    GameObject* nestedHost = GameObject::New(corvane::String::New("Nested"));
    nestedHost->AddComponent<RectTransform>()->SetParent(m_CanvasHost->get_transform(), false);
    auto* nested = nestedHost->AddComponent<KestrumEngine::Canvas>();
    // Gives the nested canvas a sorting order of its own, which the call on the host has to reach
    // as well.
    nested->set_overrideSorting(true);
    m_Canvas->set_sortingOrder(2);
    nested->set_sortingOrder(7);
    UiUtil::SetCanvasSorting(m_CanvasHost, corvane::String::New("Overlay"), 0);
    EXPECT_EQ(m_Canvas->get_sortingOrder(), 2);
    EXPECT_EQ(nested->get_sortingOrder(), 7);
    EXPECT_EQ(nested->get_sortingLayerName()->ToUtf8(), m_Canvas->get_sortingLayerName()->ToUtf8());
    // The offset is added to the order each canvas has, 2 to 7 and 7 to 12, so their distance of
    // five stays. With offset 0 above, both orders were left as they were.
    UiUtil::SetCanvasSorting(m_CanvasHost, corvane::String::New("Overlay"), 5);
    EXPECT_EQ(m_Canvas->get_sortingOrder(), 7);
    EXPECT_EQ(nested->get_sortingOrder(), 12);
    // A null host must simply return; there is nothing to compare afterwards.
    UiUtil::SetCanvasSorting(nullptr, corvane::String::New("Overlay"), 5);
}

TEST_F(UiUtilTest, NoTextureMakesNoSpriteAndNoPrefabNoCopy)
{
    EXPECT_EQ(UiUtil::CreateSpriteWithPivot(nullptr, 0.5f, 0.5f), nullptr);
    EXPECT_EQ(UiUtil::CreateSprite(nullptr), nullptr);
    EXPECT_EQ(UiUtil::InstantiateUnder(nullptr, m_CanvasHost->get_transform(), true), nullptr);
}

TEST_F(UiUtilTest, ACopyUnderTheParentKeepsThePrefabsPlacementOnlyWhenAsked)
{
    GameObject* prefab = DestroyedAtTearDown(GameObject::New(corvane::String::New("Prefab")));
    // The local offset of 3 under a parent at 100 gives 103 in the world. Checking both values
    // shows that the placement was kept relative to the new parent, not as a world position.
    prefab->get_transform()->set_localPosition(Vector3(3.0f, 4.0f, 0.0f));
    GameObject* parentHost = DestroyedAtTearDown(GameObject::New(corvane::String::New("Parent")));
    parentHost->get_transform()->set_position(Vector3(100.0f, 0.0f, 0.0f));
    GameObject* kept = UiUtil::InstantiateUnder(prefab, parentHost->get_transform(), true);
    EXPECT_TRUE(KestrumEngine::Object::op_Equality(kept->get_transform()->get_parent(), parentHost->get_transform()));
    EXPECT_FLOAT_EQ(kept->get_transform()->get_localPosition().x, 3.0f);
    EXPECT_FLOAT_EQ(kept->get_transform()->get_position().x, 103.0f);
}

TEST_F(UiUtilTest, AFlightShorterThanAFrameStillDestroysTheObjectAndCallsBack)
{
    TweenListener::s_Calls = 0;
    // Not registered for destruction at teardown, since the finished tween is expected to destroy
    // it.
    GameObject* flown = GameObject::New(corvane::String::New("Flown"));
    flown->get_transform()->SetParent(m_CanvasHost->get_transform(), false);
    flown->AddComponent<KitTweenPosition>();
    auto* done = static_cast<System::Action*>(System::MulticastDelegate::New(
        corvane::ClassOf<System::Action>(), nullptr, *corvane::ClassOf<TweenListener>().FindMethod("OnDone", 0)));
    // Shorter than one frame of the loop: the flight ends on the tween's first step.
    UiUtil::TweenToPosition(flown, true, done, 30.0f, 40.0f, 0.0f, 0.05f);
    // The call takes the object off its parent straight away, before any frame has run.
    EXPECT_EQ(flown->get_transform()->get_parent(), nullptr);
    // The callback comes from the frame loop, so frames run until it is heard, with a limit so
    // that a lost callback fails the test instead of hanging it.
    ASSERT_TRUE(RunFramesUntil([] { return TweenListener::s_Calls > 0; }, 200));
    EXPECT_EQ(TweenListener::s_Calls, 1);
    Frame();
    // The pointer itself does not become null on destruction, so the engine's conversion is asked
    // whether the object still lives.
    EXPECT_FALSE(KestrumEngine::Object::op_Implicit(flown)) << "destroyed when done";
}
}
