// The user interface made at launch: launch picture and indicator over the root controller until
// the game view is shown.

#include "Classes/ScreenManagerIPhone.h"
#include "Classes/UI/BundleInfo.h"
#include "Classes/UI/KestrumUserInterface.h"
#include "Classes/UI/Keyboard.h"
#include "Classes/UI/ScreenKeyboard.h"
#include "Classes/UI/SplashScreen.h"
#include "Platform/Shell/HeadlessHost.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{
// Follows one interface from creation to teardown: while launching, the splash controller is the
// window's root, and showing the game view hands that place to the controller that the view
// handling chose for orientation 1.
TEST(KestrumUserInterface, LaunchPictureGivesWayToTheGameView)
{
    ScreenManagerIPhone screen;
    // A scale of 1 makes points equal pixels, so the window made from this screen must measure 640
    // by 960 as well.
    screen.UpdateScreenFromSurface(640, 960, 1);
    screen.RequestOrientation(1);
    SetScreenManager(&screen);
    // This has to be in place before the interface is created, because the indicator takes its
    // style 2 from the bundle info.
    SetBundleInfo({{"Kestrum_LoadingActivityIndicatorStyle", int64_t{2}}});

    ShellCreateUserInterface();
    KestrumUserInterface& ui = *GetKestrumUserInterface();
    EXPECT_EQ(ui.window().GetBounds(), (shell::Rect{0, 0, 640, 960}));
    ASSERT_NE(SplashScreen::Instance(), nullptr);
    EXPECT_EQ(ui.window().GetRootViewController(), SplashScreenController::Instance());
    ASSERT_NE(ActivityIndicator::Instance(), nullptr);
    EXPECT_EQ(ActivityIndicator::Instance()->GetSuperview(), SplashScreen::Instance());
    EXPECT_EQ(ActivityIndicator::Instance()->GetStyle(), 2);
    EXPECT_FALSE(shell::AreViewAnimationsEnabled());
    EXPECT_EQ(ui.views().rootController(), ui.views().viewControllerForOrientation(1));
    EXPECT_EQ(ui.views().rootView(), &ui.kestrumView());
    EXPECT_EQ(ui.views().curOrientation(), 1);

    // Showing the game view removes both launch singletons, so afterwards the window holds a
    // single subview.
    ShellShowGameUserInterface();
    EXPECT_EQ(SplashScreen::Instance(), nullptr);
    EXPECT_EQ(ActivityIndicator::Instance(), nullptr);
    EXPECT_EQ(ui.window().GetRootViewController(), ui.views().rootController());
    ASSERT_EQ(ui.window().GetSubviews().size(), 1u);
    EXPECT_EQ(ui.window().GetSubviews()[0], &ui.kestrumView());
    EXPECT_EQ(ShellMainView(), &ui.kestrumView());

    // The screen manager, the bundle info and the animation switch are process-wide, and creating
    // the interface left animations off. They are put back here, before the local screen manager
    // goes out of scope.
    ShellDestroyUserInterface();
    EXPECT_EQ(GetKestrumViewHandling(), nullptr);
    shell::SetViewAnimationsEnabled(true);
    SetBundleInfo({});
    SetScreenManager(nullptr);
}

// The surface turns from 1024x768 to 768x1024 with a keyboard up, and the delegate must recompute
// the edit line, the text field and the covered area.
TEST(KestrumUserInterface, AResizedWindowCarriesTheShownKeyboardAlong)
{
    shell::HeadlessHost host;
    ScreenManagerIPhone screen;
    screen.UpdateScreenFromSurface(1024, 768, 1);
    SetScreenManager(&screen);
    ShellCreateUserInterface();
    ShellShowGameUserInterface();
    KestrumUserInterface& ui = *GetKestrumUserInterface();
    ScreenKeyboard keyboard("", 0, true, false, false, false, "name");
    PlayerRunDeferredKeyboardShow();
    // The keyboard's events wait in the host's main queue, so the frames checked below are not
    // settled until it has run.
    host.GetMainQueue().RunPending();
    KeyboardDelegate& delegate = KeyboardDelegate::Instance();
    const double statusBar = std::floor(ui.window().GetStatusBarHeight());
    // Landscape: the 162-point keyboard, the edit line on it.
    EXPECT_EQ(delegate.fieldToolbar().GetFrame(), (shell::Rect{0, 768 - 162 - 64 - statusBar, 1024, 64}));

    host.ResizeSurface(768, 1024);
    ShellResizeUserInterface();
    host.GetMainQueue().RunPending();
    EXPECT_EQ(delegate.fieldToolbar().GetFrame(), (shell::Rect{0, 1024 - 216 - 64 - statusBar, 768, 64}));
    // The Done and Cancel items take 54 and 100 points of the bar, which leaves 768 - 154 = 614
    // for the field.
    EXPECT_EQ(delegate.textField().GetFrame().width, 768 - 154);
    // The area starts at the top of the edit line and ends at the bottom of the window: the 216 of
    // the keyboard, the 64 of the line and the status bar add up to what was subtracted from 1024.
    EXPECT_EQ(delegate.queryArea(), (shell::Rect{0, 1024 - 216 - 64 - statusBar, 768, 216 + 64 + statusBar}));
    EXPECT_TRUE(keyboard.IsActive());

    KeyboardDelegate::Destroy();
    ShellDestroyUserInterface();
    shell::SetViewAnimationsEnabled(true);
    SetScreenManager(nullptr);
}
}
