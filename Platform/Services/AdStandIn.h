#pragma once

#include "Platform/Shell/ViewTree.h"

#include <cstdint>
#include <string>

// The advertising views of this host. Each event calls the delegate last, so the delegate may
// release the view or advertisement from its handler.
// There is no ad network here: a banner or interstitial shows
// an advertisement only when one is delivered to it (by a host script or a test), and reports
// nothing by itself, so nothing claims an advertisement that never came.
namespace services
{
class AdBannerView;

class AdBannerViewDelegate
{
public:
    virtual ~AdBannerViewDelegate() = default;
    virtual void BannerViewDidLoadAd(AdBannerView& banner) = 0;
    virtual void BannerViewDidFailToReceiveAd(AdBannerView& banner, const std::string& description) = 0;
    // Answers whether the action may begin.
    virtual bool BannerViewActionShouldBegin(AdBannerView& banner, bool willLeaveApplication) = 0;
    virtual void BannerViewActionDidFinish(AdBannerView& banner) = 0;
};

// Ad type 0 is the standard banner, 1 the medium rectangle.
class AdBannerView : public shell::View
{
public:
    static constexpr int32_t kStandardBanner = 0;
    static constexpr int32_t kMediumRectangle = 1;

    explicit AdBannerView(int32_t adType) : m_AdType(adType) {}

    int32_t GetAdType() const { return m_AdType; }
    void SetDelegate(AdBannerViewDelegate* delegate) { m_Delegate = delegate; }
    AdBannerViewDelegate* GetDelegate() const { return m_Delegate; }

    // The banner's size inside an area: the area's width by 50 points for a standard banner (66 when
    // the area is wider than tall), 300 by 250 points for a medium rectangle.
    void SizeThatFits(double width, double height, double& fitWidth, double& fitHeight) const;

    // What the ad network does; each reaches the delegate when there is one.
    void DeliverAd();
    void FailToReceiveAd(const std::string& description);
    // The user taps the banner: false when the delegate refused the action.
    bool BeginAction(bool willLeaveApplication);
    void FinishAction();
    bool IsActionRunning() const { return m_ActionRunning; }

private:
    int32_t m_AdType;
    AdBannerViewDelegate* m_Delegate = nullptr;
    bool m_ActionRunning = false;
};

class InterstitialAd;

class InterstitialAdDelegate
{
public:
    virtual ~InterstitialAdDelegate() = default;
    virtual void InterstitialAdDidLoad(InterstitialAd& ad) = 0;
    virtual void InterstitialAdDidFail(InterstitialAd& ad, const std::string& description) = 0;
    virtual void InterstitialAdDidUnload(InterstitialAd& ad) = 0;
    virtual bool InterstitialAdActionShouldBegin(InterstitialAd& ad, bool willLeaveApplication) = 0;
    virtual void InterstitialAdActionDidFinish(InterstitialAd& ad) = 0;
};

// A full-screen advertisement presented from a view controller.
class InterstitialAd
{
public:
    void SetDelegate(InterstitialAdDelegate* delegate) { m_Delegate = delegate; }
    InterstitialAdDelegate* GetDelegate() const { return m_Delegate; }
    bool IsLoaded() const { return m_Loaded; }
    // Presents the loaded advertisement over the controller's view; false when none is loaded.
    bool PresentFromViewController(shell::ViewController& controller);
    shell::ViewController* GetPresentingController() const { return m_Presenter; }

    void DeliverAd();
    void Fail(const std::string& description);
    void Unload();
    bool BeginAction(bool willLeaveApplication);
    // The advertisement is dismissed.
    void FinishAction();

private:
    InterstitialAdDelegate* m_Delegate = nullptr;
    bool m_Loaded = false;
    shell::ViewController* m_Presenter = nullptr;
};
}
