#pragma once

#include "Classes/Kestrum/LifeCycleListeners.h"
#include "Platform/Services/AdStandIn.h"

#include <cstdint>
#include <memory>

class IPlayerEntryPoints;

// An advertising banner placed in a parent view by a layout code, shown or kept below the parent's
// bottom edge, hidden during rotations; its events reach scripts through the per-frame flags, and
// the player is paused while an action runs inside the application.
//
// Layout code: -1 is manual (the user's centre). Otherwise bits 0-1 give the vertical place and
// bits 2-3 the horizontal place: 0 top (left), 1 bottom (right), 2 centre, 3 manual. A standard
// banner is always centred horizontally and uses bit 0 of the vertical place only.
class KestrumADBanner : public services::AdBannerViewDelegate
{
public:
    KestrumADBanner(shell::View& parent, int32_t layout, int32_t adType, IPlayerEntryPoints& player);
    KestrumADBanner(shell::View& parent, int32_t layout, IPlayerEntryPoints& player);
    ~KestrumADBanner() override;
    KestrumADBanner(const KestrumADBanner&) = delete;
    KestrumADBanner& operator=(const KestrumADBanner&) = delete;

    services::AdBannerView& view() { return *m_View; }
    bool adVisible() const { return m_ShowingBanner; }

    void layoutBanner(int32_t layout);
    void positionForUserLayout(double x, double y);
    // Hiding keeps the view in the hierarchy and moves it out of sight below the parent.
    void showBanner(bool show);

    void BannerViewDidLoadAd(services::AdBannerView& banner) override;
    void BannerViewDidFailToReceiveAd(services::AdBannerView& banner, const std::string& description) override;
    bool BannerViewActionShouldBegin(services::AdBannerView& banner, bool willLeaveApplication) override;
    void BannerViewActionDidFinish(services::AdBannerView& banner) override;

    static constexpr int32_t kManualLayout = -1;

private:
    void layoutBannerImpl();
    float layoutXImpl(const shell::View& parent, double bannerWidth) const;
    float layoutYImpl(const shell::View& parent, double bannerHeight) const;

    IPlayerEntryPoints& m_Player;
    KestrumViewControllerListener m_Listener;
    std::unique_ptr<services::AdBannerView> m_View;
    double m_UserLayoutCenterX = 0;
    double m_UserLayoutCenterY = 0;
    int32_t m_BannerLayout = 0;
    bool m_ShowingBanner = false;
};

// Releases a banner made with KS_NEW(KestrumADBanner, MemoryLabel::Default); a null handle is
// ignored.
void ReleaseADBannerHandle(KestrumADBanner* banner);
