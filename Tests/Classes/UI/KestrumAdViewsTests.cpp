// Advertising banners and interstitials: layout, pause around their actions, and the per-frame
// flags their events raise.

#include "Classes/Kestrum/ShellNotifications.h"
#include "Classes/PlatformEventFlags.h"
#include "Classes/UI/KestrumADBanner.h"
#include "Classes/UI/KestrumInterstitialAd.h"
#include "PauseRecordingPlayer.h"
#include "Platform/Shell/NotificationCenter.h"
#include "Runtime/CoreServices/Memory/MemoryMacros.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
using kestrum::test::PauseRecordingPlayer;

std::vector<PlatformEvent> ServedFlags()
{
    std::vector<PlatformEvent> served;
    ServePlatformEventFlags([&](PlatformEvent event) { served.push_back(event); });
    return served;
}

class KestrumAdViewsTest : public ::testing::Test
{
protected:
    void SetUp() override { ServedFlags(); }
    void TearDown() override { ServedFlags(); }

    // The banner's centre in the parent.
    static std::pair<double, double> Centre(KestrumADBanner& banner)
    {
        const shell::Rect& frame = banner.view().GetFrame();
        return {frame.x + frame.width / 2, frame.y + frame.height / 2};
    }

    PauseRecordingPlayer m_Player;
    shell::View m_Parent{shell::Rect{0, 0, 320, 480}};
};

TEST_F(KestrumAdViewsTest, BannersAreLaidOutByTypeAndLayoutCode)
{
    // W = 320, H = 480; a standard banner is 320 x 50, a medium rectangle 300 x 250.
    const struct
    {
        int32_t type;
        int32_t layout;
        bool shown;
        double x;
        double y;
    } rows[] = {
        {0, 0, true, 160, 25},  {0, 1, true, 160, 455},  {0, 2, true, 160, 25},   {0, 3, true, 160, 455},
        {0, 6, true, 160, 25},  {0, -1, true, 160, 40},  {0, 1, false, 160, 530}, {1, 0, true, 150, 125},
        {1, 1, true, 150, 355}, {1, 2, true, 150, 240},  {1, 3, true, 150, 40},   {1, 6, true, 170, 240},
        {1, -1, true, 30, 40},  {1, 6, false, 170, 730}, {1, 0xE, true, 30, 240},
    };
    for (const auto& row : rows)
    {
        SCOPED_TRACE(testing::Message() << "type " << row.type << " layout " << row.layout << " shown " << row.shown);
        KestrumADBanner banner(m_Parent, row.layout, row.type, m_Player);
        banner.positionForUserLayout(30, 40);
        banner.showBanner(row.shown);
        EXPECT_EQ(Centre(banner), std::make_pair(row.x, row.y));
        EXPECT_FALSE(banner.view().IsHidden());
        EXPECT_EQ(banner.adVisible(), row.shown);
    }
    EXPECT_TRUE(m_Parent.GetSubviews().empty());
}

TEST_F(KestrumAdViewsTest, BannersAreHiddenDuringRotationsAndStartBelowTheParent)
{
    KestrumADBanner banner(m_Parent, 1, m_Player);
    EXPECT_EQ(Centre(banner), std::make_pair(160.0, 530.0));
    banner.showBanner(true);
    shell::DefaultNotificationCenter().Post(kKestrumInterfaceWillChangeOrientation, nullptr);
    EXPECT_TRUE(banner.view().IsHidden());
    m_Parent.SetBounds({0, 0, 480, 320});
    shell::DefaultNotificationCenter().Post(kKestrumInterfaceDidChangeOrientation, nullptr);
    EXPECT_FALSE(banner.view().IsHidden());
    // Landscape banners are taller.
    EXPECT_EQ(Centre(banner), std::make_pair(240.0, 320.0 - 33.0));
}

TEST_F(KestrumAdViewsTest, BannerActionsPauseOnlyInsideTheApplicationAndRaiseTheirFlags)
{
    KestrumADBanner banner(m_Parent, 0, m_Player);
    banner.view().DeliverAd();
    EXPECT_EQ(ServedFlags(), std::vector<PlatformEvent>{PlatformEvent::kBannerWasLoaded});

    ASSERT_TRUE(banner.view().BeginAction(false));
    EXPECT_EQ(m_Player.pauses, std::vector<std::string>{"Pause"});
    banner.view().FinishAction();
    EXPECT_EQ(m_Player.pauses, (std::vector<std::string>{"Pause", "Resume"}));
    EXPECT_EQ(ServedFlags(), std::vector<PlatformEvent>{PlatformEvent::kBannerWasClicked});

    // An action that leaves the application does not pause; its finish still resumes.
    m_Player.pauses.clear();
    ASSERT_TRUE(banner.view().BeginAction(true));
    EXPECT_TRUE(m_Player.pauses.empty());
    banner.view().FinishAction();
    EXPECT_EQ(m_Player.pauses, std::vector<std::string>{"Resume"});

    banner.showBanner(true);
    testing::internal::CaptureStdout();
    banner.view().FailToReceiveAd("No ad inventory");
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "ADBannerView error: No ad inventory\n");
    EXPECT_FALSE(banner.adVisible());
    EXPECT_EQ(Centre(banner).second, 480.0 + 50.0);
    const std::vector<PlatformEvent> served = ServedFlags();
    EXPECT_EQ(served,
              (std::vector<PlatformEvent>{PlatformEvent::kBannerWasClicked, PlatformEvent::kBannerFailedToLoad}));
}

TEST_F(KestrumAdViewsTest, ReleasingAHandleIgnoresNull)
{
    ReleaseADBannerHandle(nullptr);
    ReleaseInterstitialAdHandle(nullptr);
    ReleaseADBannerHandle(KS_NEW(KestrumADBanner, MemoryLabel::Default)(m_Parent, 0, m_Player));
    EXPECT_TRUE(m_Parent.GetSubviews().empty());
}

TEST_F(KestrumAdViewsTest, InterstitialsPauseUnderTheAdvertisementAndReload)
{
    shell::ViewController presenter;
    KestrumInterstitialAd interstitial(presenter, true, m_Player);
    services::InterstitialAd* first = interstitial.interstitial();
    ASSERT_NE(first, nullptr);
    first->DeliverAd();
    EXPECT_EQ(ServedFlags(), std::vector<PlatformEvent>{PlatformEvent::kInterstitialWasLoaded});

    interstitial.show();
    EXPECT_EQ(first->GetPresentingController(), &presenter);
    shell::DefaultNotificationCenter().Post(kKestrumViewDidDisappear, nullptr);
    EXPECT_EQ(m_Player.pauses, std::vector<std::string>{"Pause"});
    EXPECT_TRUE(first->BeginAction(false));
    EXPECT_EQ(ServedFlags(), std::vector<PlatformEvent>{PlatformEvent::kInterstitialWasViewed});
    shell::DefaultNotificationCenter().Post(kKestrumViewWillAppear, nullptr);
    EXPECT_EQ(m_Player.pauses, (std::vector<std::string>{"Pause", "Resume"}));
    // The listener went with the view's return.
    shell::DefaultNotificationCenter().Post(kKestrumViewDidDisappear, nullptr);
    EXPECT_EQ(m_Player.pauses.size(), 2u);

    // Without a host the finished advertisement is replaced at once by a new one.
    first->FinishAction();
    ASSERT_NE(interstitial.interstitial(), nullptr);
    EXPECT_FALSE(interstitial.interstitial()->IsLoaded());

    testing::internal::CaptureStdout();
    interstitial.interstitial()->Fail("Network down");
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "ADInterstitialAd error: Network down\n");
    EXPECT_NE(interstitial.interstitial(), nullptr);
}

TEST_F(KestrumAdViewsTest, InterstitialsWithoutAutoReloadStayUnloaded)
{
    shell::ViewController presenter;
    KestrumInterstitialAd interstitial(presenter, false, m_Player);
    interstitial.interstitial()->Unload();
    EXPECT_EQ(interstitial.interstitial(), nullptr);
    // Showing with nothing loaded presents nothing and does not fail.
    interstitial.show();
    interstitial.reloadAD();
    EXPECT_NE(interstitial.interstitial(), nullptr);
}
}
