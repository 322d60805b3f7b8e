// The launch picture: which nib or image the device and bundle select, and how it is turned.

#include "Classes/UI/BundleInfo.h"
#include "Classes/UI/SplashScreen.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace
{
OSVersionFlagsRecord SystemVersion(const char* version)
{
    return OSVersionFlagsFromVersion(version);
}

// Builds the list as the bundle info holds it. A flag adds both directions of its kind, so one
// landscape direction alone cannot be asked for.
std::vector<std::string> Orientations(bool portrait, bool landscape)
{
    std::vector<std::string> names;
    if (portrait)
        names.insert(names.end(), {"UIInterfaceOrientationPortrait", "UIInterfaceOrientationPortraitUpsideDown"});
    if (landscape)
        names.insert(names.end(), {"UIInterfaceOrientationLandscapeRight", "UIInterfaceOrientationLandscapeLeft"});
    return names;
}

// Gives each test an empty temporary directory as its bundle, so the files a test adds are the
// only pictures and nibs that can be found there.
class SplashScreenTest : public testing::Test
{
protected:
    void SetUp() override
    {
        // mkdtemp writes the final name into this array, so it has to be a modifiable copy and not
        // a pointer to a literal.
        char pattern[] = "/tmp/kestrum-splash-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        m_Bundle = pattern;
        m_SavedOS = OSVersionFlags;
        // The views turn as on the systems the devices below run.
        OSVersionFlags = SystemVersion("9.0");
    }
    void TearDown() override
    {
        // The launch screen and the indicator come down first, while the window, a member of the
        // fixture, still exists.
        HideLaunchScreen();
        HideActivityIndicator();
        SetBundleInfo({});
        std::filesystem::remove_all(m_Bundle);
        OSVersionFlags = m_SavedOS;
    }
    void AddFile(const std::string& relative)
    {
        // Creates the parent directories first, because a name such as DataAssets/LaunchImage~568h
        // lies in a subdirectory that does not exist yet. The content is plain text, so tests
        // compare the chosen path and not a decoded picture.
        std::filesystem::create_directories(std::filesystem::path(m_Bundle + "/" + relative).parent_path());
        std::ofstream(m_Bundle + "/" + relative) << "picture";
    }
    LaunchScreenDevice Device(int32_t idiom, double width, double height, double scale, const char* version)
    {
        return {idiom, width, height, scale, SystemVersion(version), m_Bundle};
    }

    std::string m_Bundle;
    OSVersionFlagsRecord m_SavedOS;
    // Outlives the launch screen shown on it.
    shell::Window window{shell::Rect{0, 0, 320, 568}};
};

// The name is put together from the system version, orientation, screen height, scale and idiom.
// On the pad, 6.1 at scale 1 gives LaunchImage-Portrait~ipad, while 8.0 at scale 2 adds -700 and
// @2x. A 375x667 phone keeps @2x even at scale 3, and 736x414 still gives 736h because the longer
// side counts. A landscape-only pad gets the landscape name even in orientation 1.
TEST_F(SplashScreenTest, ImageNamesFollowTheDevice)
{
    const struct
    {
        int32_t idiom;
        double width, height, scale;
        const char* version;
        bool portrait, landscape;
        int32_t orientation;
        const char* name;
    } rows[] = {
        {kDeviceIdiomPhone, 320, 568, 2, "9.0", true, false, 1, "LaunchImage-700-568h@2x"},
        {kDeviceIdiomPhone, 375, 667, 2, "9.0", true, false, 1, "LaunchImage-800-667h@2x"},
        {kDeviceIdiomPhone, 375, 667, 3, "9.0", true, false, 1, "LaunchImage-800-667h@2x"},
        {kDeviceIdiomPhone, 414, 736, 3, "9.0", true, true, 1, "LaunchImage-800-Portrait-736h@3x"},
        {kDeviceIdiomPhone, 736, 414, 3, "9.0", true, true, 3, "LaunchImage-800-Landscape-736h@3x"},
        {kDeviceIdiomPad, 1024, 768, 2, "8.0", true, true, 3, "LaunchImage-700-Landscape@2x~ipad"},
        {kDeviceIdiomPad, 768, 1024, 1, "6.1", true, true, 1, "LaunchImage-Portrait~ipad"},
        {kDeviceIdiomPad, 768, 1024, 2, "9.0", false, true, 1, "LaunchImage-700-Landscape@2x~ipad"},
        {kDeviceIdiomPhone, 320, 480, 1, "6.1", true, false, 1, "LaunchImage"},
        {kDeviceIdiomPhone, 320, 480, 2, "8.0", true, false, 1, "LaunchImage-700@2x"},
    };
    for (const auto& row : rows)
    {
        SCOPED_TRACE(row.name);
        // The flags are computed from the bundle info, so each row sets its orientations before
        // asking for them.
        SetBundleInfo({{"UISupportedInterfaceOrientations", Orientations(row.portrait, row.landscape)}});
        const LaunchScreenDevice device = Device(row.idiom, row.width, row.height, row.scale, row.version);
        const LaunchScreenFlags flags = ComputeLaunchScreenFlags(device);
        EXPECT_EQ(LaunchImageResourceName(device, LaunchImageOrientationPart(flags, row.orientation)), row.name);
    }
}

TEST_F(SplashScreenTest, CatalogNamesAndTheirPrecedence)
{
    EXPECT_EQ(LaunchImageCatalogName(Device(kDeviceIdiomPhone, 320, 568, 2, "9.0")), "LaunchImage~568h");
    // The longer side decides here too, so a phone held sideways at 667x375 finds the same catalog
    // entry as one held upright.
    EXPECT_EQ(LaunchImageCatalogName(Device(kDeviceIdiomPhone, 667, 375, 2, "9.0")), "LaunchImage~667h");
    EXPECT_EQ(LaunchImageCatalogName(Device(kDeviceIdiomPhone, 414, 736, 3, "9.0")), "LaunchImage~736h");
    EXPECT_EQ(LaunchImageCatalogName(Device(kDeviceIdiomPad, 768, 1024, 2, "9.0")), "LaunchImage~iPad");
    // An idiom that is neither phone nor pad falls back to the plain name.
    EXPECT_EQ(LaunchImageCatalogName(Device(5, 1920, 1080, 1, "9.0")), "LaunchImage");

    AddFile("LaunchImage-700-568h@2x.png");
    ShowLaunchScreen(window, Device(kDeviceIdiomPhone, 320, 568, 2, "9.0"));
    ASSERT_NE(SplashScreen::Instance(), nullptr);
    ASSERT_NE(SplashScreen::Instance()->imageView(), nullptr);
    EXPECT_EQ(SplashScreen::Instance()->imageView()->imagePath, m_Bundle + "/LaunchImage-700-568h@2x.png");
    // A catalog image wins over the bundle's file.
    AddFile("DataAssets/LaunchImage~568h");
    // The picture is looked up again on every call, so the catalog file added after the screen was
    // shown is found now.
    SplashScreen::Instance()->updateOrientation(1);
    EXPECT_EQ(SplashScreen::Instance()->imageView()->imagePath, m_Bundle + "/DataAssets/LaunchImage~568h");
    EXPECT_EQ(window.GetRootViewController(), SplashScreenController::Instance());

    HideLaunchScreen();
    EXPECT_EQ(SplashScreen::Instance(), nullptr);
    EXPECT_TRUE(window.GetSubviews().empty());
}

// The storyboard name ends in -iPhone, so the nib serves the phone alone. The pad ignores it and
// falls back to a launch picture that rotates with the device.
TEST_F(SplashScreenTest, LaunchNibCountsOnlyForItsIdiom)
{
    AddFile("LaunchScreen-iPhone.nib");
    SetBundleInfo({{"UILaunchStoryboardName", std::string("LaunchScreen-iPhone")},
                   {"UISupportedInterfaceOrientations", Orientations(true, true)}});
    const LaunchScreenFlags pad = ComputeLaunchScreenFlags(Device(kDeviceIdiomPad, 768, 1024, 2, "9.0"));
    EXPECT_FALSE(pad.usesLaunchNib);
    EXPECT_TRUE(pad.rotatesLaunchImage);
    // The idiom matches here, but system 7.1 does not use a launch nib.
    EXPECT_FALSE(ComputeLaunchScreenFlags(Device(kDeviceIdiomPhone, 320, 568, 2, "7.1")).usesLaunchNib);

    ShowLaunchScreen(window, Device(kDeviceIdiomPhone, 320, 568, 2, "9.0"));
    ASSERT_NE(SplashScreen::Instance(), nullptr);
    // The nib's view and the image view exclude each other: with the nib loaded, no picture is
    // made.
    EXPECT_NE(SplashScreen::Instance()->xibView(), nullptr);
    EXPECT_EQ(SplashScreen::Instance()->imageView(), nullptr);
    // The phone picture does not rotate: both portrait orientations only.
    EXPECT_EQ(SplashScreenController::Instance()->SupportedInterfaceOrientations(), 2 | 4);
}

// Covers an app that lists only landscape orientations but has a phone nib. The splash keeps its
// upright size of 320x568 and is turned, rather than being laid out anew in landscape.
TEST_F(SplashScreenTest, LandscapeOnlyNibTurnsTheSplashOnItsSide)
{
    AddFile("LaunchScreen-iPhone.nib");
    SetBundleInfo({{"UILaunchStoryboardName", std::string("LaunchScreen-iPhone")},
                   {"UISupportedInterfaceOrientations", Orientations(false, true)}});
    // The window reports orientation 3 before the launch screen is shown, so the splash starts out
    // turned that way.
    window.SetStatusBarOrientation(3);
    ShowLaunchScreen(window, Device(kDeviceIdiomPhone, 320, 568, 2, "9.0"));
    const LaunchScreenFlags& flags = GetLaunchScreenFlags();
    EXPECT_TRUE(flags.landscapeNibOnly);
    // The bundle lists both landscape names, yet this nib is shown in one of them only. The mask
    // of 8 is the bit of orientation 3, 1 << 3.
    EXPECT_FALSE(flags.supportsLandscapeLeft);
    EXPECT_EQ(SplashScreenController::Instance()->SupportedInterfaceOrientations(), 8);
    SplashScreen& splash = *SplashScreen::Instance();
    EXPECT_NEAR(splash.GetBounds().width, 320, 1e-9);
    // A rotation of the device keeps it turned to orientation 3.
    SplashScreenController::Instance()->DidRotateFromInterfaceOrientation(3);
    shell::TransitionCoordinator coordinator(shell::AffineTransform{});
    SplashScreenController::Instance()->ViewWillTransitionToSize({568, 320}, &coordinator);
    // Completing the coordinator runs the work attached to the transition. Afterwards the bounds
    // must still be 320x568, although the transition announced 568x320.
    coordinator.Complete();
    EXPECT_NEAR(splash.GetBounds().width, 320, 1e-9);
    EXPECT_NEAR(splash.GetBounds().height, 568, 1e-9);
}

// A style of -1 means no indicator. Once one exists, a further request is ignored, style and all,
// so the instance made with style 2 survives the call with style 0.
TEST_F(SplashScreenTest, ActivityIndicatorShowsOnceAndOnlyForAStyle)
{
    shell::View parent(shell::Rect{0, 0, 200, 100});
    ShowActivityIndicator(parent, -1);
    EXPECT_EQ(ActivityIndicator::Instance(), nullptr);
    ShowActivityIndicator(parent, 2);
    ActivityIndicator* indicator = ActivityIndicator::Instance();
    ASSERT_NE(indicator, nullptr);
    ShowActivityIndicator(parent, 0);
    EXPECT_EQ(ActivityIndicator::Instance(), indicator);
    EXPECT_TRUE(indicator->IsAnimating());
    indicator->SetFrame({0, 0, 20, 20});
    // Layout centres the indicator in its parent and keeps its size: (200 - 20) / 2 = 90 across
    // and (100 - 20) / 2 = 40 down.
    indicator->LayoutSubviews();
    EXPECT_EQ(indicator->GetFrame(), (shell::Rect{90, 40, 20, 20}));
    HideActivityIndicator();
    EXPECT_EQ(ActivityIndicator::Instance(), nullptr);
    EXPECT_TRUE(parent.GetSubviews().empty());
}
}
