/*
 * Runs a scroll view, its centring helpers and its drag forwarder inside a small touch scene, then
 * reads back the panel's position and clip offset. NewView builds the clipped panel first, and
 * NewContent hangs quads on the panel made last, so views come before content. Most tests call the
 * view directly; one sends scripted touches through the event camera instead. Callbacks are
 * counted in static fields of small registered classes, which the set-up code clears between
 * tests. Springs and momentum advance with the frames of the test loop, so a test runs frames
 * before it checks where they ended.
 */
#include "Game/Base/GameAssembly.h"
#include "Platform/Corvane/System/Action.h"
#include "ScriptAPI/Objects/GameObject.h"
#include "ScriptAPI/Objects/Transform.h"
#include "ScriptAPI/Physics/Collider.h"
#include "Tests/Support/UI/KitTouchScene.h"
#include "WidgetKit/Input/PointerState.h"
#include "WidgetKit/Input/UICamera.h"
#include "WidgetKit/Input/UICameraCallbacks.h"
#include "WidgetKit/Widgets/KitCenterOnChild.h"
#include "WidgetKit/Widgets/KitDragScrollView.h"
#include "WidgetKit/Widgets/KitGrid.h"
#include "WidgetKit/Widgets/KitScrollView.h"
#include "WidgetKit/Widgets/KitSpringPanel.h"
#include "WidgetKit/Widgets/KitWrapContent.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace kit_scroll_view_tests
{
// Counts the scroll view's notices.
class ScrollNotices : public corvane::Object
{
    CORVANE_CLASS(ScrollNotices, corvane::Object)
    static void OnSettled() { ++settled; }
    static void OnDragComplete() { ++dragsCompleted; }
    // The counters are static because the delegates made by Notice carry no target object. They
    // outlive a single test for the same reason.
    static inline int settled = 0;
    static inline int dragsCompleted = 0;
};
}

// Notice looks the handlers up by name on this registered class, so both are listed here with
// their methods.
CORVANE_DEFINE_CLASS(kit_scroll_view_tests::ScrollNotices, GameAssembly, "Tests.Kit", "ScrollNotices",
                     corvane::kClassPublic, CORVANE_METHOD(OnSettled), CORVANE_METHOD(OnDragComplete))

namespace kit_scroll_view_tests
{
using KestrumEngine::Vector2;
using KestrumEngine::Vector3;
using KestrumEngine::Vector4;
using Axes = KitScrollView::ScrollAxes;
using kestrum::test::KitTestQuad;

// Wraps a static, parameterless handler of ScrollNotices in a delegate with a null target. The
// lookup result is dereferenced at once, so the name must be one that was registered with no
// parameters.
System::Action* Notice(const char* method)
{
    return static_cast<System::Action*>(System::MulticastDelegate::New(
        corvane::ClassOf<System::Action>(), nullptr, *corvane::ClassOf<ScrollNotices>().FindMethod(method, 0)));
}

// A 100 x 100 window at the screen's centre (160, 240) over content the test sizes.
class KitScrollViewTest : public kestrum::test::KitTouchScene
{
protected:
    // The counters are zeroed per test; otherwise a check such as "settled equals 1" would include
    // notices left by an earlier test.
    void SetUp() override
    {
        KitTouchScene::SetUp();
        ScrollNotices::settled = ScrollNotices::dragsCompleted = 0;
    }

    // The clip region is centred on the panel's own origin, so on screen the window covers 110 to
    // 210 across and 190 to 290 up. The scroll view is added last because it reacts to the panel's
    // clip mode as soon as it is added.
    KitScrollView* NewView(KitClipMode mode = KitClipMode::Unclipped)
    {
        m_Panel = NewPanel("View");
        m_Panel->get_transform()->set_position(kCentre);
        m_Panel->set_baseClipRegion(Vector4(0.0f, 0.0f, 100.0f, 100.0f));
        m_Panel->set_clipEdgeSoftness(Vector2(0.0f, 0.0f));
        m_Panel->set_clipMode(mode);
        return m_Panel->get_gameObject()->AddComponent<KitScrollView>();
    }
    // The quad is centred on the panel's origin, so content 300 high reaches from -150 to 150
    // around the window's centre. It needs a panel from NewView and joins the latest one.
    KitTestQuad* NewContent(int32_t width, int32_t height)
    {
        KitTestQuad* quad = NewQuad("Content", m_Panel, 0, m_Material);
        quad->ApplySize(width, height);
        quad->get_transform()->set_localPosition(Vector3::get_zero());
        return quad;
    }
    // The content's movement from where the view started.
    Vector3 Position() { return m_Panel->get_transform()->get_localPosition() - kCentre; }

    static constexpr Vector3 kCentre{160.0f, 240.0f, 0.0f};

    // Replaced by each NewView call. In a test with two views, Position and NewContent therefore
    // refer to the second panel.
    KitPanel* m_Panel = nullptr;
};

TEST_F(KitScrollViewTest, AnUnclippedPanelGainsTheConstrainingModeAndOtherModesStay)
{
    const struct
    {
        KitClipMode before;
        KitClipMode after;
    } cases[] = {{KitClipMode::Unclipped, KitClipMode::ConstrainOnly},
                 {KitClipMode::SoftEdges, KitClipMode::SoftEdges},
                 {KitClipMode::ByTexture, KitClipMode::ByTexture}};
    for (const auto& c : cases)
    {
        // No frame runs between building the view and the checks, so finding the panel, changing
        // the mode and joining the active list must all happen while the component is being added.
        KitScrollView* view = NewView(c.before);
        EXPECT_EQ(view->get_clipPanel(), m_Panel);
        EXPECT_EQ(m_Panel->clipMode, c.after) << static_cast<int>(c.before);
        EXPECT_TRUE(KitScrollView::get_activeViews()->Contains(view));
    }
}

TEST_F(KitScrollViewTest, OldAxisScalesAndRestOffsetsAreConvertedAtWakeUp)
{
    // Scales made of ones and zeros turn into a named axis choice and leave the weights at (1, 0).
    // The last row fits no named choice, so it becomes Weighted and its x and y, 0.5 and 0.25, are
    // carried over as the weights.
    const struct
    {
        Vector3 scale;
        Axes axes;
        Vector2 weights;
    } cases[] = {{{1.0f, 0.0f, 0.0f}, Axes::Horizontal, {1.0f, 0.0f}},
                 {{0.0f, 1.0f, 0.0f}, Axes::Vertical, {1.0f, 0.0f}},
                 {{1.0f, 1.0f, 0.0f}, Axes::Both, {1.0f, 0.0f}},
                 {{0.5f, 0.25f, 0.0f}, Axes::Weighted, {0.5f, 0.25f}}};
    for (const auto& c : cases)
    {
        KestrumEngine::GameObject* host = NewHost("Old");
        // The host stays inactive while the old fields are filled in, which holds back the wake-up
        // until SetActive(true). On an active host the view would wake inside AddComponent and
        // find nothing to convert.
        host->SetActive(false);
        host->AddComponent<KitPanel>();
        auto* view = host->AddComponent<KitScrollView>();
        view->legacyAxisScale = c.scale;
        view->legacyResetOffset = Vector2(1.0f, 0.0f);
        host->SetActive(true);
        EXPECT_EQ(view->axes, c.axes);
        EXPECT_EQ(view->axisWeights, c.weights);
        // Both old fields read zero after the conversion, so the setting is left in the new fields
        // alone.
        EXPECT_EQ(view->legacyAxisScale, Vector3::get_zero());
        EXPECT_EQ(view->contentAnchor, 2) << "a rest offset of the top-right corner";
        EXPECT_EQ(view->legacyResetOffset, Vector2(0.0f, 0.0f));
    }
}

TEST_F(KitScrollViewTest, ContentOverflowsOnlyWhenItIsAtLeastOneUnitLargerThanTheView)
{
    KitScrollView* view = NewView();
    KitTestQuad* content = NewContent(100, 100);
    EXPECT_FALSE(view->OverflowsHorizontally());
    EXPECT_FALSE(view->OverflowsVertically());
    // 101 against a window of 100 is an excess of exactly 1, the smallest that the test expects to
    // count as overflow.
    content->ApplySize(101, 100);
    // The view keeps its measured content bounds. Without this call it could go on answering from
    // the earlier width of 100.
    view->ForgetBounds();
    EXPECT_TRUE(view->OverflowsHorizontally());
    EXPECT_FALSE(view->OverflowsVertically());

    m_Panel->set_clipMode(KitClipMode::SoftEdges);
    // The content is still 100 high, but a softness of 1 counts on both edges: 100 + 2 x 1 = 102,
    // which is over 100. The content's bounds have not changed, so they need not be forgotten
    // here.
    m_Panel->set_clipEdgeSoftness(Vector2(0.0f, 1.0f));
    EXPECT_TRUE(view->OverflowsVertically()) << "soft edges add twice their width to the content";
}

TEST_F(KitScrollViewTest, OnlyALockedViewAsksWhetherItsContentFits)
{
    KitScrollView* view = NewView();
    // This check comes before any content exists and before the lock is set, so the answer cannot
    // depend on bounds.
    EXPECT_TRUE(view->NeedsScrolling()) << "without the lock even empty content scrolls";
    view->lockWhenContentFits = true;
    view->axes = Axes::Vertical;
    KitTestQuad* content = NewContent(100, 100);
    view->ForgetBounds();
    EXPECT_FALSE(view->NeedsScrolling());
    // Only the width exceeds the window, by 200. The vertical view looks at the height alone, and
    // 100 still fits.
    content->ApplySize(300, 100);
    view->ForgetBounds();
    EXPECT_FALSE(view->NeedsScrolling()) << "wider content does not scroll a vertical view";
    content->ApplySize(100, 102);
    view->ForgetBounds();
    EXPECT_TRUE(view->NeedsScrolling());
}

TEST_F(KitScrollViewTest, ClampingMovesTheContentBackAtOnceOrByTheSpring)
{
    KitScrollView* view = NewView();
    view->axes = Axes::Vertical;
    NewContent(100, 100);

    // Shift moves the panel by the given amount and its clip offset by the opposite amount. The
    // two cancel, so the window stays where it is on screen while the content travels.
    view->Shift(Vector3(0.0f, 0.3f, 0.0f));
    EXPECT_EQ(m_Panel->get_clipShift(), Vector2(0.0f, -0.3f)) << "the clip offset moves against the content";
    EXPECT_FALSE(view->ClampToPanel(true)) << "a squared offset of 0.09 is left alone";
    EXPECT_NEAR(Position().y, 0.3f, 1e-5f);

    // Added to the 0.3 still in place this makes 20 units, a squared offset of 400, which is large
    // enough to be corrected.
    view->Shift(Vector3(0.0f, 19.7f, 0.0f));
    // The x speed is there to show that a vertical correction leaves it alone, while the y speed
    // and the pending wheel impulse are dropped. Left in place, they would push the content out
    // again on the next frames.
    view->velocity = Vector3(3.0f, 4.0f, 0.0f);
    view->wheelImpulse = 2.0f;
    EXPECT_TRUE(view->ClampToPanel(true));
    EXPECT_NEAR(Position().y, 0.0f, 1e-4f);
    EXPECT_NEAR(m_Panel->get_clipShift().y, 0.0f, 1e-4f);
    EXPECT_EQ(view->velocity, Vector3(3.0f, 0.0f, 0.0f)) << "only the corrected axis stops";
    EXPECT_EQ(view->wheelImpulse, 0.0f);

    view->Shift(Vector3(0.0f, 20.4f, 0.0f));
    // With false the view does not jump but starts a spring on the panel's object. It still
    // returns true, because a correction was needed.
    EXPECT_TRUE(view->ClampToPanel(false)) << "the spring release mode springs back";
    EXPECT_NEAR(Position().y, 20.4f, 1e-4f) << "nothing moves at once";
    auto* spring = m_Panel->get_gameObject()->GetComponent<KitSpringPanel>();
    ASSERT_NE(spring, nullptr);
    EXPECT_TRUE(spring->get_enabled());
    EXPECT_EQ(spring->strength, 8.0f);
    // The panel stands at y 260.4 and the correction is -20.4, which gives 240. Rounding removes
    // any floating-point residue from that sum.
    EXPECT_EQ(spring->target, kCentre) << "the target is rounded to whole units";
    m_Loop->RunFrames(60);
    EXPECT_EQ(Position(), Vector3(0.0f, 0.0f, 0.0f));
    EXPECT_NEAR(m_Panel->get_clipShift().y, 0.0f, 1e-3f);
}

TEST_F(KitScrollViewTest, AFractionPlacesTheContentAlongItsTravelAndTheClipRegionFollows)
{
    KitScrollView* view = NewView();
    view->axes = Axes::Vertical;
    // Without content there is no travel to divide, so the call has to leave both the position and
    // the clip offset untouched.
    view->ScrollToFraction(0.0f, 0.5f, false);
    EXPECT_EQ(Position(), Vector3::get_zero()) << "no content: nothing moves";
    EXPECT_EQ(m_Panel->get_clipShift(), Vector2(0.0f, 0.0f));

    NewContent(100, 300);
    view->ForgetBounds();
    // Content of 300 in a window of 100 has 200 units of travel, from -100 to 100, so the position
    // is -100 + 200 x fraction. At 0 the content's top edge, 150 - 100 = 50, meets the window's
    // top edge. A fraction of 2 is held at 1 and gives 100, not 300.
    const struct
    {
        float fraction;
        float position;
    } cases[] = {{0.0f, -100.0f}, {1.0f, 100.0f}, {0.5f, 0.0f}, {2.0f, 100.0f}};
    for (const auto& c : cases)
    {
        view->ScrollToFraction(0.0f, c.fraction, false);
        EXPECT_NEAR(Position().y, c.position, 1e-3f) << c.fraction;
        EXPECT_NEAR(m_Panel->get_clipShift().y, -c.position, 1e-3f) << "the window stays put on screen";
        EXPECT_EQ(Position().x, 0.0f) << "a vertical view never moves sideways";
    }
    // The view was left at the far end by the last row, so this call has the whole travel to
    // cover.
    view->ScrollToStart();
    EXPECT_NEAR(Position().y, -100.0f, 1e-3f) << "the top-left rest position shows the top";
}

TEST_F(KitScrollViewTest, WheelImpulsesAccumulateUntilTheSignTurnsAndThenCoastToRest)
{
    KitScrollView* view = NewView();
    view->axes = Axes::Vertical;
    view->onSettled = Notice("OnSettled");
    NewContent(100, 300);
    // Starting in the middle leaves 100 units free on either side, so the wheel movement is not
    // mixed up with a correction at an edge.
    view->ScrollToFraction(0.0f, 0.5f, false);

    view->HandleWheel(1.0f);
    view->HandleWheel(1.0f);
    // Each notch adds 0.25 at the default sensitivity, so two make 0.5. The notch the other way
    // resets the sum to 0 before adding -0.25; plain addition would have left 0.25.
    EXPECT_FLOAT_EQ(view->wheelImpulse, 0.5f);
    view->HandleWheel(-1.0f);
    EXPECT_FLOAT_EQ(view->wheelImpulse, -0.25f) << "the opposite sign first discards what was there";
    EXPECT_TRUE(view->movable);

    m_Loop->RunFrame();
    EXPECT_GT(Position().y, 0.0f) << "a negative wheel pushes the content up";
    // The run is long enough for the impulse to die away. The settled notice must come once at the
    // end, not on each frame at rest.
    m_Loop->RunFrames(200);
    EXPECT_FALSE(view->movable);
    EXPECT_EQ(ScrollNotices::settled, 1);
    EXPECT_EQ(view->wheelImpulse, 0.0f);

    view->wheelSensitivity = 0.0f;
    view->HandleWheel(1.0f);
    EXPECT_EQ(view->wheelImpulse, 0.0f) << "no sensitivity, no wheel";
}

TEST_F(KitScrollViewTest, TheControllerSchemeIgnoresPressesAndAFitOnALockedViewSettlesAtOnce)
{
    KitScrollView* view = NewView();
    view->onSettled = Notice("OnSettled");
    // The content is 300 high but only 100 wide. It overflows vertically and fits horizontally,
    // which the second half of the test relies on.
    NewContent(100, 300);
    UICamera::activeScheme = InputScheme::ControllerScheme;
    view->HandlePress(true);
    EXPECT_FALSE(view->held);
    // The scheme is static state of UICamera. If it stayed on the controller, the next press would
    // be ignored for that reason and the lock would not be tested at all.
    UICamera::activeScheme = InputScheme::TouchScheme;

    view->lockWhenContentFits = true;
    view->axes = Axes::Horizontal;
    view->HandlePress(true);
    EXPECT_FALSE(view->held) << "content that fits is not held";
    EXPECT_FALSE(view->movable);
}

// The whole road: a touch on an item, the event camera, the item's drag forwarder, the view.
TEST_F(KitScrollViewTest, ADragPastTheEndSpringsBackInsideAfterTheRelease)
{
    NewEventCamera("Camera", 0.0f);
    KitScrollView* view = NewView();
    view->axes = Axes::Vertical;
    view->onSettled = Notice("OnSettled");
    view->onDragComplete = Notice("OnDragComplete");
    KitTestQuad* item = NewTarget("Item", m_Panel, 160.0f, 240.0f, 100, 0);
    // The quad and its collider are enlarged together: the view measures the quad, while the touch
    // has to hit the collider.
    item->ApplySize(100, 300);
    item->get_gameObject()->GetComponent<KestrumEngine::BoxCollider>()->set_size(Vector3(100.0f, 300.0f, 1.0f));
    item->get_gameObject()->AddComponent<KitDragScrollView>();
    // At fraction 0 the content rests at -100 with its top edge on the window's, so a downward
    // drag goes past the end from the first step.
    view->ScrollToFraction(0.0f, 0.0f, false);
    const float top = Position().y;

    // Touch y grows downwards: moving the finger down drags the content down past its top.
    std::vector<std::string> script = {"touch-down 1 160 240", "frame"};
    // Ten steps of 10 take the finger 100 units down. Each move is followed by a frame so that the
    // event camera handles it separately. At half speed the content should travel roughly 50
    // units, inside the limits of 10 and 100 checked below.
    for (int i = 1; i <= 10; ++i)
    {
        script.push_back("touch-move 1 160 " + std::to_string(240 + 10 * i));
        script.push_back("frame");
    }
    Run(script);
    const float dragged = Position().y;
    EXPECT_LT(dragged, top - 10.0f) << "the content followed the finger";
    EXPECT_GT(dragged, top - 100.0f) << "past the edge it moves only half as far";
    EXPECT_TRUE(view->IsBeingDragged());

    // The finger lifts where the last move left it, so the release adds no movement. The extra
    // frames give the spring time to finish.
    script = {"touch-up 1 160 340", "frame"};
    for (int i = 0; i < 90; ++i)
        script.push_back("frame");
    Run(script);
    EXPECT_FALSE(view->held);
    // After the release no finger owns the drag.
    EXPECT_EQ(view->dragTouchId, KitScrollView::kNoTouch);
    EXPECT_EQ(ScrollNotices::dragsCompleted, 1);
    EXPECT_NEAR(Position().y, top, 0.5f) << "sprung back to the top";
    EXPECT_EQ(ScrollNotices::settled, 1);
}
}

namespace kit_scroll_view_centring_tests
{
// Notes which item a centring reported.
class CentringNotices : public corvane::Object
{
    CORVANE_CLASS(CentringNotices, corvane::Object)
    static void OnCentered(KestrumEngine::GameObject* item) { centred.push_back(item); }
    // Reports are kept in order and repeated ones are kept too, so tests can check both the latest
    // item and the number of reports.
    static inline std::vector<KestrumEngine::GameObject*> centred;
};
}

CORVANE_DEFINE_CLASS(kit_scroll_view_centring_tests::CentringNotices, GameAssembly, "Tests.Kit", "CentringNotices",
                     corvane::kClassPublic, CORVANE_METHOD(OnCentered))

namespace kit_scroll_view_centring_tests
{
using KestrumEngine::Vector3;
using kit_scroll_view_tests::KitScrollViewTest;
using kit_scroll_view_tests::Notice;
using kit_scroll_view_tests::ScrollNotices;

// Items 100 apart whose middle one lies 40 left of the window's centre: the window's centre
// falls at 140 along the items 0, 100 and 200.
class KitScrollViewCentringTest : public KitScrollViewTest
{
protected:
    // Measured from the window's centre the items lie at -140, -40 and 60, so the middle one is
    // nearest. Call NewView first, because the items are hung under its panel.
    KitCenterOnChild* NewCentring(KitScrollView* view)
    {
        CentringNotices::centred.clear();
        m_Items = NewHost("Items");
        m_Items->get_transform()->set_parent(m_Panel->get_transform());
        m_Items->get_transform()->set_localPosition(Vector3(-140.0f, 0.0f, 0.0f));
        // The items are created in order of x, so child index 0, 1 and 2 also run from left to
        // right. The tests rely on this when they ask for a child by index.
        for (float x : {0.0f, 100.0f, 200.0f})
        {
            KitTestQuad* item = NewContent(80, 80);
            item->get_transform()->set_parent(m_Items->get_transform());
            // The place is set after the change of parent, because x is to be measured along the
            // items' host and not from the panel, where NewContent first put the quad.
            item->get_transform()->set_localPosition(Vector3(x, 0.0f, 0.0f));
        }
        auto* centring = m_Items->AddComponent<KitCenterOnChild>();
        centring->onCentered = static_cast<ObjectCallback*>(
            System::MulticastDelegate::New(corvane::ClassOf<ObjectCallback>(), nullptr,
                                           *corvane::ClassOf<CentringNotices>().FindMethod("OnCentered", 1)));
        view->onDragComplete = Notice("OnDragComplete");
        return centring;
    }
    using KitTestQuad = kestrum::test::KitTestQuad;
    KestrumEngine::GameObject* m_Items = nullptr;
};

TEST_F(KitScrollViewCentringTest, TheItemNearestTheCentreIsSprungToIt)
{
    KitScrollView* view = NewView(KitClipMode::SoftEdges);
    KitCenterOnChild* centring = NewCentring(view);
    // The centring does its first pick during this frame, without an explicit call.
    m_Loop->RunFrame();
    EXPECT_EQ(view->centering, centring) << "the centring registers itself with the view";
    KestrumEngine::GameObject* middle = m_Items->get_transform()->GetChild(1)->get_gameObject();
    // An assertion that stops the test, because back() on an empty vector is undefined.
    ASSERT_FALSE(CentringNotices::centred.empty());
    EXPECT_EQ(CentringNotices::centred.back(), middle);
    EXPECT_EQ(centring->get_centredChild(), middle);
    auto* spring = m_Panel->get_gameObject()->GetComponent<KitSpringPanel>();
    ASSERT_TRUE(KitAlive(spring));
    EXPECT_EQ(spring->strength, 8.0f);
    // The panel stands at x 160 and the middle item lies 40 to the left of the centre, so the
    // target is 160 + 40 = 200.
    EXPECT_NEAR(spring->target.x, 200.0f, 1e-3f) << "40 to the right brings the middle item to the centre";
    EXPECT_NEAR(spring->target.y, 240.0f, 1e-3f) << "a horizontal view gets no vertical offset";
}

TEST_F(KitScrollViewCentringTest, MomentumMovesThePickingPointAndAReleaseNeitherClampsNorCompletes)
{
    KitScrollView* view = NewView(KitClipMode::SoftEdges);
    KitCenterOnChild* centring = NewCentring(view);
    m_Loop->RunFrame();
    // Drops the report from the first frame, so the size checked below counts the explicit call
    // alone.
    CentringNotices::centred.clear();
    // A fling to the left: the view will travel on, so the item after the middle one comes to rest.
    view->velocity = Vector3(-30.0f, 0.0f, 0.0f);
    // The middle item at -40 and the last one at 60 are equally far from a point 10 to the right
    // of the centre. The momentum has to carry the picking point beyond that for the last item to
    // win.
    centring->RecenterNow();
    ASSERT_EQ(CentringNotices::centred.size(), 1u);
    EXPECT_EQ(CentringNotices::centred[0], m_Items->get_transform()->GetChild(2)->get_gameObject());

    CentringNotices::centred.clear();
    view->velocity = Vector3(0.0f, 0.0f, 0.0f);
    // Sets the state of a running drag by hand, so the release can be tested without any touch
    // input.
    view->held = true;
    view->dragBegun = true;
    // This carries all the items out of the window, so a view without centring would have
    // something to correct on release.
    view->Shift(Vector3(300.0f, 0.0f, 0.0f));
    const Vector3 before = m_Panel->get_transform()->get_localPosition();
    view->HandlePress(false);
    EXPECT_EQ(ScrollNotices::dragsCompleted, 0) << "the centring decides, not the view";
    // No frame has run since the position was read, so a spring cannot account for a difference.
    EXPECT_EQ(m_Panel->get_transform()->get_localPosition(), before) << "no clamp";
    EXPECT_EQ(CentringNotices::centred.size(), 1u) << "the release recentres";
}

TEST_F(KitScrollViewCentringTest, WithoutAScrollViewAboveTheCentringWarnsAndSwitchesOff)
{
    auto* centring = NewHost("Lonely")->AddComponent<KitCenterOnChild>();
    const int before = LogCount();
    // The centring looks for its view on the first frame. Having switched itself off, it does not
    // repeat the warning on later frames.
    m_Loop->RunFrame();
    EXPECT_EQ(LogCount() - before, 1);
    EXPECT_FALSE(centring->get_enabled());
}
}

namespace kit_scroll_view_centring_tests
{
// Centring with a sorted grid on the items and a swipe of the event camera's pointer.
class KitPageFlipTest : public KitScrollViewCentringTest
{
protected:
    // The pointer is static state of UICamera, so a swipe left there would reach the centring of
    // the next test.
    void TearDown() override
    {
        UICamera::activePointer = nullptr;
        KitScrollViewCentringTest::TearDown();
    }
    KestrumEngine::GameObject* Item(int32_t index)
    {
        return m_Items->get_transform()->GetChild(index)->get_gameObject();
    }
    // Moves nothing on screen. It only gives the centring a pointer that has travelled x units
    // since its press, with positive values to the right.
    void Swipe(float x)
    {
        PointerState* pointer = PointerState::New(0, 0.0f);
        pointer->movedSincePress = KestrumEngine::Vector2(x, 0.0f);
        UICamera::activePointer = pointer;
    }
    KitCenterOnChild* NewFlipping(KitScrollView* view, bool sortedGrid)
    {
        KitCenterOnChild* centring = NewCentring(view);
        // The swipes of 60 in these tests lie above this distance and those of 40 below it.
        centring->pageFlipDistance = 50.0f;
        if (sortedGrid)
        {
            auto* grid = m_Items->AddComponent<KitGrid>();
            // Sorting by x gives the flip a defined previous and next item. The cell width equals
            // the spacing of 100 that the items already have.
            grid->childOrder = static_cast<int32_t>(GridOrder::ByX);
            grid->cellSizeX = 100.0f;
        }
        return centring;
    }
};

TEST_F(KitPageFlipTest, ALongSwipeFromTheCentredItemMovesOneItemAlong)
{
    // A swipe to the right pulls the previous item in, so 60 leads from item 1 to item 0 and -60
    // leads to item 2. A swipe of 40 in either direction stays under the flip distance and keeps
    // item 1.
    const struct
    {
        float swipe;
        int32_t item;
    } cases[] = {{60.0f, 0}, {-60.0f, 2}, {40.0f, 1}, {-40.0f, 1}};
    KitScrollView* view = NewView(KitClipMode::SoftEdges);
    KitCenterOnChild* centring = NewFlipping(view, true);
    m_Loop->RunFrame();
    ASSERT_EQ(centring->get_centredChild(), Item(1));
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.swipe);
        // The row before may have left another item centred, and a flip starts from the centred
        // one. No frames run in this loop, so the middle item also remains the nearest.
        centring->CentreOn(Item(1)->get_transform());
        Swipe(c.swipe);
        centring->RecenterNow();
        EXPECT_EQ(centring->get_centredChild(), Item(c.item));
    }
}

TEST_F(KitPageFlipTest, AtTheFirstItemTheSwipeStaysUnlessTheContentWraps)
{
    KitScrollView* view = NewView(KitClipMode::SoftEdges);
    KitCenterOnChild* centring = NewFlipping(view, true);
    m_Loop->RunFrame();
    // The first item now lies nearest the window's centre.
    m_Items->get_transform()->set_localPosition(Vector3(-10.0f, 0.0f, 0.0f));
    // The pointer is cleared so that this pick goes by distance alone and makes item 0 the
    // starting point for the swipe.
    UICamera::activePointer = nullptr;
    centring->RecenterNow();
    ASSERT_EQ(centring->get_centredChild(), Item(0));
    Swipe(60.0f);
    centring->RecenterNow();
    EXPECT_EQ(centring->get_centredChild(), Item(0));

    auto* wrap = m_Items->AddComponent<KitWrapContent>();
    // Switched off so that it does not rearrange the items itself. Its presence on the items' host
    // is enough for the flip to go round.
    wrap->set_enabled(false);
    m_Items->get_transform()->set_localPosition(Vector3(-10.0f, 0.0f, 0.0f));
    Swipe(60.0f);
    centring->RecenterNow();
    EXPECT_EQ(centring->get_centredChild(), Item(2)) << "wrapping goes round to the last item";
}

TEST_F(KitPageFlipTest, FlippingWithoutASortedGridWarnsAndCentresPlainly)
{
    KitScrollView* view = NewView(KitClipMode::SoftEdges);
    KitCenterOnChild* centring = NewFlipping(view, false);
    m_Loop->RunFrame();
    Swipe(60.0f);
    // Read after the first frame, so the difference counts the warning of the explicit call and
    // nothing earlier.
    const int before = LogCount();
    centring->RecenterNow();
    EXPECT_EQ(LogCount() - before, 1);
    // A swipe of 60 would have led to item 0 with a sorted grid. Here the nearest item wins as if
    // there had been no swipe.
    EXPECT_EQ(centring->get_centredChild(), Item(1));
}

TEST_F(KitScrollViewCentringTest, AVerticalViewGetsNoHorizontalOffset)
{
    KitScrollView* view = NewView(KitClipMode::SoftEdges);
    view->axes = KitScrollView::ScrollAxes::Vertical;
    NewCentring(view);
    // Read before the frame runs, as the spring may move the panel during it. The items still lie
    // 40 off sideways, and the vertical view has to ignore that.
    const float panelX = m_Panel->get_transform()->get_localPosition().x;
    m_Loop->RunFrame();
    auto* spring = m_Panel->get_gameObject()->GetComponent<KitSpringPanel>();
    ASSERT_TRUE(KitAlive(spring));
    EXPECT_FLOAT_EQ(spring->target.x, panelX);
}

TEST_F(KitScrollViewCentringTest, AClickWithoutCentringSpringsTheClippingPanelToTheItem)
{
    NewView(KitClipMode::SoftEdges);
    KitTestQuad* item = NewContent(80, 80);
    item->get_transform()->set_localPosition(Vector3(70.0f, 30.0f, 0.0f));
    auto* click = item->get_gameObject()->AddComponent<KitCenterOnClick>();
    m_Loop->RunFrame();
    click->OnPointerClick();
    auto* spring = m_Panel->get_gameObject()->GetComponent<KitSpringPanel>();
    ASSERT_TRUE(KitAlive(spring));
    EXPECT_EQ(spring->strength, 6.0f);
    // The target's x is the item's place in the panel with its sign turned, 70 to -70. The panel's
    // own x of 160 does not enter into it.
    EXPECT_NEAR(spring->target.x, -70.0f, 1e-3f);
    EXPECT_NEAR(spring->target.y, m_Panel->get_transform()->get_localPosition().y, 1e-3f)
        << "a horizontal view keeps its height";
}
}

namespace kit_scroll_view_tests
{
TEST_F(KitScrollViewTest, ADraggedItemFollowsTheListItWasDroppedIntoUnlessItsViewWasSetByHand)
{
    KitScrollView* first = NewView(KitClipMode::SoftEdges);
    // Made before the second view, so the item hangs under the first view's panel and the
    // forwarder finds that view during the frame.
    KitTestQuad* item = NewContent(40, 40);
    auto* forwarder = item->get_gameObject()->AddComponent<KitDragScrollView>();
    KitScrollView* second = NewView(KitClipMode::SoftEdges);
    m_Loop->RunFrame();
    ASSERT_EQ(forwarder->targetView, first);
    EXPECT_TRUE(forwarder->foundAutomatically);

    item->get_transform()->set_parent(second->get_transform());
    forwarder->OnPointerPress(true);
    EXPECT_EQ(forwarder->targetView, first) << "the press still goes to the list it started in";
    // Press and release come as a pair. Looking for the view again only at the release keeps one
    // drag from being split between two lists.
    forwarder->OnPointerPress(false);
    EXPECT_EQ(forwarder->targetView, second) << "after the release the new list is found";
    EXPECT_EQ(forwarder->knownView, second);

    // The forwarder's targetView now differs from the knownView it found itself, and the next
    // press takes that as a choice made by hand. It is kept although the item still hangs under
    // the second view.
    forwarder->targetView = first;
    forwarder->OnPointerPress(true);
    EXPECT_FALSE(forwarder->foundAutomatically) << "a view set by hand is kept";
    forwarder->OnPointerPress(false);
    EXPECT_EQ(forwarder->targetView, first);
}
}
