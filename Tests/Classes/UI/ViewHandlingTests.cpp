// The root view controllers: which one the engine's orientation request selects, the switches
// between them, the rotation handlers and the status bar.

#include "Classes/Kestrum/ShellNotifications.h"
#include "Classes/Kestrum/ShellState.h"
#include "Classes/ScreenManagerIPhone.h"
#include "Classes/UI/BundleInfo.h"
#include "Classes/UI/KestrumAppControllerViewHandling.h"
#include "Classes/UI/OrientationSupport.h"
#include "Platform/Shell/NotificationCenter.h"

#include <gtest/gtest.h>

#include <numbers>

namespace
{
// Drives the view handling against a simulated window, screen manager and device, without a real
// screen. A test sets an orientation request on the screen manager, then checkOrientationRequest
// picks a root controller, hands it the game view and installs it in the window. Device turns then
// reach that root through a transition handler or a will and did rotate pair, depending on the
// system version flag. The screen manager, the version flags, the bundle information and the
// notification centre are process-wide, so what a test sets there is put back when it ends.
class ViewHandlingTest : public testing::Test
{
protected:
    void SetUp() override
    {
        // Saved before the first change, because the flags are a global that later tests in the
        // same process read too.
        m_SavedOS = OSVersionFlags;
        OSVersionFlags.atLeast8_0 = true;
        SetScreenManager(&m_Screen);
        // Gives the handling a portrait root to start from, so the current orientation is 1 before
        // a test makes its own request.
        m_Views.willStartWithViewController(*m_Views.createRootViewControllerForOrientation(1));
        // The fixture's address is the key for removal. The callback captures this, so it must be
        // removed before the fixture is destroyed.
        shell::DefaultNotificationCenter().AddObserver(this, kKestrumInterfaceWillChangeOrientation,
                                                       [this](const shell::Notification&) { ++m_WillNotes; });
    }
    void TearDown() override
    {
        shell::DefaultNotificationCenter().RemoveObserver(this);
        // m_Screen dies with the fixture, so the global pointer to it is cleared first.
        SetScreenManager(nullptr);
        SetBundleInfo({});
        OSVersionFlags = m_SavedOS;
    }

    OSVersionFlagsRecord m_SavedOS;
    ScreenManagerIPhone m_Screen;
    shell::Window m_Window{shell::Rect{0, 0, 320, 480}};
    shell::View m_GameView{shell::Rect{0, 0, 320, 480}};
    // Built from the window and the game view, so it is declared after them: members are
    // constructed in this order and destroyed in reverse.
    KestrumViewHandling m_Views{m_Window, m_GameView};
    int m_WillNotes = 0;
};

TEST_F(ViewHandlingTest, FixedRequestSelectsTheLockedController)
{
    m_Screen.RequestOrientation(3);
    KestrumViewControllerBase* root = m_Views.createRootViewController();
    ASSERT_NE(dynamic_cast<KestrumLandscapeRightOnlyViewController*>(root), nullptr);
    // The mask has the bit numbered by the orientation: 1 << 3 is 8.
    EXPECT_EQ(root->SupportedInterfaceOrientations(), 8);
    EXPECT_EQ(m_Views.curOrientation(), 3);
    // Each slot is made once.
    EXPECT_EQ(m_Views.createRootViewControllerForOrientation(3), root);
    // Indexed by orientation minus one, each value being 1 << orientation, from 2 for orientation
    // 1 to 16 for orientation 4.
    const int32_t masks[] = {2, 4, 8, 16};
    for (int32_t orientation = 1; orientation <= 4; ++orientation)
        EXPECT_EQ(m_Views.createRootViewControllerForOrientation(orientation)->SupportedInterfaceOrientations(),
                  masks[orientation - 1]);
    // A number that names no orientation gives null instead of a default controller.
    EXPECT_EQ(m_Views.createKestrumViewControllerForOrientation(7), nullptr);
}

TEST_F(ViewHandlingTest, LeavingAutorotationSwapsControllersEvenAtTheSameOrientation)
{
    m_Screen.RequestOrientation(kAutoRotation);
    m_Views.checkOrientationRequest();
    // Slot 0 holds the autorotating controller; slots 1 to 4 hold the locked ones.
    KestrumViewControllerBase* autorotating = m_Views.viewControllerForOrientation(0);
    ASSERT_NE(autorotating, nullptr);
    EXPECT_EQ(m_Views.rootController(), autorotating);
    EXPECT_EQ(autorotating->GetView(), &m_GameView);
    // Switching to automatic mode does not turn the interface: it stays at the portrait it started
    // with.
    EXPECT_EQ(m_Views.curOrientation(), 1);

    // A second check in automatic mode changes nothing.
    m_Views.checkOrientationRequest();
    EXPECT_EQ(m_Views.rootController(), autorotating);

    m_Screen.RequestOrientation(1);
    // The orientation is 1 before and after, so comparing orientations alone would miss this
    // switch. The autorotating root must still go, or the interface could keep turning with the
    // device.
    m_Views.checkOrientationRequest();
    shell::ViewController* locked = m_Views.rootController();
    EXPECT_NE(locked, autorotating);
    EXPECT_EQ(locked, m_Views.viewControllerForOrientation(1));
    EXPECT_EQ(m_Window.GetRootViewController(), locked);
    // The single game view moves between controllers: the outgoing one must let go of it, and the
    // incoming one takes it.
    EXPECT_EQ(autorotating->GetView(), nullptr);
    EXPECT_EQ(locked->GetView(), &m_GameView);
    // The layout count serves as a probe: a needless second swap would lay the view out again and
    // raise it.
    const int layouts = m_GameView.GetLayoutCount();
    // Now already there: nothing happens.
    m_Views.checkOrientationRequest();
    EXPECT_EQ(m_GameView.GetLayoutCount(), layouts);

    m_Screen.RequestOrientation(4);
    m_Views.checkOrientationRequest();
    EXPECT_EQ(m_Views.curOrientation(), 4);
    EXPECT_EQ(m_Window.GetStatusBarOrientation(), 4);
    EXPECT_EQ(m_Views.rootController(), m_Views.viewControllerForOrientation(4));
}

TEST_F(ViewHandlingTest, AutorotatingMaskFollowsTheAllowedOrientations)
{
    // The calls add or remove just the bits they name, so the four are cleared first and the
    // wanted ones then set.
    m_Screen.SetAllowedAutorotation(0xF, false);
    m_Screen.SetAllowedAutorotation(1 | 4, true);
    m_Screen.RequestOrientation(kAutoRotation);
    // The screen manager numbers its bits from 0 for orientation 1, the controller mask from 1. So
    // 1 | 4, orientations 1 and 3, becomes 2 | 8.
    EXPECT_EQ(m_Views.createRootViewController()->SupportedInterfaceOrientations(), 2 | 8);
    m_Screen.SetAllowedAutorotation(0xF, true);
    // The permission changed after the first call, so the mask must follow the screen manager's
    // present state and not a copy from the earlier selection.
    EXPECT_EQ(m_Views.createRootViewController()->SupportedInterfaceOrientations(), kInterfaceOrientationMaskAll);
}

TEST_F(ViewHandlingTest, TransitionOutsideTheMaskChangesNothing)
{
    m_Screen.SetAllowedAutorotation(0xF, false);
    m_Screen.SetAllowedAutorotation(1 | 4, true); // portrait and landscape right
    m_Screen.RequestOrientation(kAutoRotation);
    m_Views.checkOrientationRequest();
    shell::ViewController& root = *m_Views.rootController();
    ASSERT_TRUE(root.HasTransitionHandler());

    // Half a turn would show the interface upside down: refused.
    shell::TransitionCoordinator upsideDown(shell::AffineTransformMakeRotation(std::numbers::pi));
    root.ViewWillTransitionToSize({320, 480}, &upsideDown);
    // Completing the refused transition as well shows that no orientation change was left waiting
    // for its end.
    upsideDown.Complete();
    // The refusal comes before the base class handler is called, so the base never begins a
    // rotation.
    EXPECT_EQ(root.GetBaseRotationCalls(), 0);
    EXPECT_EQ(m_Views.curOrientation(), 1);

    int32_t turnedTo = 0;
    int didRotate = 0;
    m_Views.onViewWillRotate = [&](int32_t to, int32_t) { turnedTo = to; };
    m_Views.onViewDidRotate = [&] { ++didRotate; };
    // A quarter turn by +pi/2 from orientation 1 leads to 3, which the mask allows. The size
    // passed next is swapped to match.
    shell::TransitionCoordinator quarter(shell::AffineTransformMakeRotation(std::numbers::pi / 2));
    root.ViewWillTransitionToSize({480, 320}, &quarter);
    EXPECT_EQ(root.GetBaseRotationCalls(), 1);
    EXPECT_EQ(m_Views.curOrientation(), 3);
    EXPECT_EQ(turnedTo, 3);
    // The new orientation is in force as soon as the transition begins, while the did-rotate
    // callback waits for the coordinator to complete.
    EXPECT_EQ(didRotate, 0);
    quarter.Complete();
    EXPECT_EQ(didRotate, 1);
    // The transition path posts no orientation notification.
    EXPECT_EQ(m_WillNotes, 0);
}

TEST_F(ViewHandlingTest, OlderSystemsRotateThroughTheNotifyingHandlers)
{
    // Below version 8 the controller answers to the will and did rotate pair in place of the
    // transition handler.
    OSVersionFlags.atLeast8_0 = false;
    KestrumPortraitOnlyViewController controller(&m_Views);
    EXPECT_FALSE(controller.HasTransitionHandler());
    ASSERT_TRUE(controller.HasRotateHandlers());
    controller.WillRotateToInterfaceOrientation(2, 0.3);
    EXPECT_EQ(m_Views.curOrientation(), 2);
    // Unlike the transition path, this handler posts the will-change notification, once for the
    // turn.
    EXPECT_EQ(m_WillNotes, 1);
    controller.DidRotateFromInterfaceOrientation(1);
    // Each of the two handlers passes its call on to the base class once.
    EXPECT_EQ(controller.GetBaseRotationCalls(), 2);
}

TEST_F(ViewHandlingTest, StatusBarFollowsTheBundleInformation)
{
    KestrumPortraitOnlyViewController controller(&m_Views);
    // Without a UIStatusBarHidden entry the bar counts as hidden. Both black styles map to 1, and
    // a missing or default style to 0.
    const struct
    {
        BundleInfoDictionary info;
        bool hidden;
        int32_t style;
    } rows[] = {
        {{}, true, 0},
        {{{"UIStatusBarHidden", false}}, false, 0},
        {{{"UIStatusBarHidden", true}, {"UIStatusBarStyle", std::string("UIStatusBarStyleBlackOpaque")}}, true, 1},
        {{{"UIStatusBarStyle", std::string("UIStatusBarStyleBlackTranslucent")}}, true, 1},
        {{{"UIStatusBarStyle", std::string("UIStatusBarStyleDefault")}}, true, 0},
    };
    for (const auto& row : rows)
    {
        // The same controller serves all rows, so it has to look the information up when asked and
        // not keep what it saw at construction.
        SetBundleInfo(row.info);
        EXPECT_EQ(controller.PrefersStatusBarHidden(), row.hidden);
        EXPECT_EQ(controller.PreferredStatusBarStyle(), row.style);
    }
}

TEST_F(ViewHandlingTest, TopMostControllerFollowsPresentedControllers)
{
    m_Screen.RequestOrientation(1);
    m_Views.checkOrientationRequest();
    shell::ViewController presented;
    shell::ViewController onTop;
    EXPECT_EQ(m_Views.topMostController(), m_Views.rootController());
    m_Views.rootController()->SetPresentedViewController(&presented);
    presented.SetPresentedViewController(&onTop);
    // The search follows the whole chain of presented controllers, here two steps from the root,
    // and does not stop at the first.
    EXPECT_EQ(m_Views.topMostController(), &onTop);
    // The root belongs to the fixture and outlives the two local controllers, so its pointer to
    // them is dropped here.
    m_Views.rootController()->SetPresentedViewController(nullptr);
}
}

namespace
{
TEST(DeviceRotation, TurnsOnlyInterfacesThatAllowTheOrientation)
{
    const OSVersionFlagsRecord savedOS = OSVersionFlags;
    ScreenManagerIPhone screen;
    SetScreenManager(&screen);
    screen.SetAllowedAutorotation(0xF, false);
    screen.SetAllowedAutorotation(1 | 4, true); // portrait and landscape right
    // Both rotation paths must end in the same state; they differ in the number of base class
    // calls.
    for (const bool transitions : {true, false})
    {
        SCOPED_TRACE(transitions ? "transition" : "will and did rotate");
        OSVersionFlags.atLeast8_0 = transitions;
        shell::Window window(shell::Rect{0, 0, 320, 480});
        shell::View gameView(shell::Rect{0, 0, 320, 480});
        KestrumViewHandling views(window, gameView);
        // Device turns are given to a free function, so the handling has to be registered globally
        // to receive them.
        SetKestrumViewHandling(&views);
        int32_t turnedTo = 0;
        views.onViewWillRotate = [&](int32_t to, int32_t) { turnedTo = to; };
        screen.RequestOrientation(kAutoRotation);
        views.checkOrientationRequest();
        shell::ViewController* root = views.rootController();
        ASSERT_NE(root, nullptr);

        // Orientation 2 is not among the allowed 1 and 3, so neither the handling nor the
        // controller moves.
        ShellSetDeviceOrientation(2);
        EXPECT_EQ(views.curOrientation(), 1);
        EXPECT_EQ(root->GetInterfaceOrientation(), 1);

        ShellSetDeviceOrientation(3);
        EXPECT_EQ(turnedTo, 3);
        EXPECT_EQ(views.curOrientation(), 3);
        EXPECT_EQ(root->GetInterfaceOrientation(), 3);
        EXPECT_EQ(window.GetStatusBarOrientation(), 3);
        // The window's bounds turn with the interface: 320 by 480 becomes 480 by 320.
        EXPECT_EQ(window.GetBounds(), (shell::Rect{0, 0, 480, 320}));
        // One call for the single transition handler, two for the will and did rotate pair.
        EXPECT_EQ(root->GetBaseRotationCalls(), transitions ? 1 : 2);

        // Locked to portrait, the interface stays however the device turns.
        screen.RequestOrientation(1);
        views.checkOrientationRequest();
        // The device was already at 3, so this repeats its position, while the next call is a real
        // turn. Neither may move the locked interface.
        ShellSetDeviceOrientation(3);
        ShellSetDeviceOrientation(4);
        EXPECT_EQ(views.curOrientation(), 1);
        EXPECT_EQ(window.GetStatusBarOrientation(), 1);
        // Turns the device back upright, so the second pass starts from the same position as the
        // first.
        ShellSetDeviceOrientation(1);
        // The handling is local to this pass, so the global pointer is cleared before it is
        // destroyed.
        SetKestrumViewHandling(nullptr);
    }
    SetScreenManager(nullptr);
    OSVersionFlags = savedOS;
}

TEST(RootControllers, SwappingRootsTellsTheViewsAppearance)
{
    std::vector<std::string> seen;
    // Its address identifies the four observers, so one removal at the end drops them together.
    int token = 0;
    for (const char* name :
         {kKestrumViewWillAppear, kKestrumViewDidAppear, kKestrumViewWillDisappear, kKestrumViewDidDisappear})
        shell::DefaultNotificationCenter().AddObserver(
            &token, name, [&seen, name](const shell::Notification&) { seen.push_back(name); });
    ScreenManagerIPhone screen;
    SetScreenManager(&screen);
    shell::Window window(shell::Rect{0, 0, 320, 480});
    shell::View gameView(shell::Rect{0, 0, 320, 480});
    KestrumViewHandling views(window, gameView);
    screen.RequestOrientation(4);
    // No starting controller was given here, so no root leaves and just the appearing pair is
    // sent.
    views.checkOrientationRequest();
    EXPECT_EQ((std::vector<std::string>{kKestrumViewWillAppear, kKestrumViewDidAppear}), seen);
    seen.clear();
    screen.RequestOrientation(2);
    views.checkOrientationRequest();
    // The two pairs interleave: both will-notifications come before the swap is finished, then
    // both did-notifications, with the outgoing controller first each time.
    EXPECT_EQ((std::vector<std::string>{kKestrumViewWillDisappear, kKestrumViewWillAppear, kKestrumViewDidDisappear,
                                        kKestrumViewDidAppear}),
              seen);
    // The locked controller that appeared set the application's orientation.
    EXPECT_EQ(views.curOrientation(), 2);
    // The callbacks write to the local vector, so they must be gone before it is.
    shell::DefaultNotificationCenter().RemoveObserver(&token);
    SetScreenManager(nullptr);
}
}
