/*
 * Passes ad events raised by the host to the delegate of a banner or a full-screen ad. Reports of
 * loading, failing, unloading and finishing come after the object's own state is updated. With no
 * delegate the state still changes, and an action may begin unasked.
 */
#include "Platform/Services/AdStandIn.h"

namespace services
{
namespace
{
constexpr double kBannerHeightPortrait = 50;
constexpr double kBannerHeightLandscape = 66;
constexpr double kMediumRectangleWidth = 300;
constexpr double kMediumRectangleHeight = 250;
}

void AdBannerView::SizeThatFits(double width, double height, double& fitWidth, double& fitHeight) const
{
    // The rectangle keeps its size even when the area is smaller.
    if (m_AdType == kMediumRectangle)
    {
        fitWidth = kMediumRectangleWidth;
        fitHeight = kMediumRectangleHeight;
        return;
    }
    fitWidth = width;
    // An area of 320 by 480 gives 320 by 50, and 480 by 320 gives 480 by 66. A square area counts
    // as portrait.
    fitHeight = width > height ? kBannerHeightLandscape : kBannerHeightPortrait;
}

void AdBannerView::DeliverAd()
{
    if (m_Delegate != nullptr)
        m_Delegate->BannerViewDidLoadAd(*this);
}

void AdBannerView::FailToReceiveAd(const std::string& description)
{
    if (m_Delegate != nullptr)
        m_Delegate->BannerViewDidFailToReceiveAd(*this, description);
}

bool AdBannerView::BeginAction(bool willLeaveApplication)
{
    if (m_Delegate != nullptr && !m_Delegate->BannerViewActionShouldBegin(*this, willLeaveApplication))
        return false;
    m_ActionRunning = true;
    return true;
}

void AdBannerView::FinishAction()
{
    // Finishing with no action running reports nothing, so each begun action is reported finished
    // at most once.
    if (!m_ActionRunning)
        return;
    m_ActionRunning = false;
    if (m_Delegate != nullptr)
        m_Delegate->BannerViewActionDidFinish(*this);
}

bool InterstitialAd::PresentFromViewController(shell::ViewController& controller)
{
    if (!m_Loaded)
        return false;
    // Only the pointer is kept, so the controller must outlive the presentation or be cleared by
    // Unload or FinishAction.
    m_Presenter = &controller;
    return true;
}

void InterstitialAd::DeliverAd()
{
    m_Loaded = true;
    if (m_Delegate != nullptr)
        m_Delegate->InterstitialAdDidLoad(*this);
}

void InterstitialAd::Fail(const std::string& description)
{
    m_Loaded = false;
    if (m_Delegate != nullptr)
        m_Delegate->InterstitialAdDidFail(*this, description);
}

void InterstitialAd::Unload()
{
    m_Loaded = false;
    m_Presenter = nullptr;
    if (m_Delegate != nullptr)
        m_Delegate->InterstitialAdDidUnload(*this);
}

bool InterstitialAd::BeginAction(bool willLeaveApplication)
{
    return m_Delegate == nullptr || m_Delegate->InterstitialAdActionShouldBegin(*this, willLeaveApplication);
}

void InterstitialAd::FinishAction()
{
    // The loaded flag is left alone: the same ad can be presented again until Unload or Fail
    // clears it.
    m_Presenter = nullptr;
    if (m_Delegate != nullptr)
        m_Delegate->InterstitialAdActionDidFinish(*this);
}
}
