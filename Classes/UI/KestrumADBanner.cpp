/*
 * Keeps an advertisement view inside a parent view and places it by a layout number or by a centre
 * given by the user. Changes of layout, position, visibility or orientation update the stored
 * state and end in layoutBannerImpl, which works out the size and centre afresh. A banner that is
 * not showing is placed below the parent's bottom edge. The ad view's callbacks set event flags,
 * and pause and resume the player around an action.
 */
#include "Classes/UI/KestrumADBanner.h"

#include "Classes/Kestrum/PlayerEntryPoints.h"
#include "Classes/PlatformEventFlags.h"
#include "Classes/TouchInput.h"
#include "Runtime/CoreServices/Memory/MemoryMacros.h"

#include <cstdio>

namespace
{
// The places serve both axes: across, the top value means the left edge and the bottom value the
// right edge.
constexpr int32_t kBannerPlaceTop = 0;
constexpr int32_t kBannerPlaceBottom = 1;
constexpr int32_t kBannerPlaceCentre = 2;
// Touches on the banner are taken relative to the main view.
constexpr int32_t kBannerTouchProcessing = 1;
}

KestrumADBanner::KestrumADBanner(shell::View& parent, int32_t layout, int32_t adType, IPlayerEntryPoints& player)
    : m_Player(player)
{
    m_Listener.interfaceWillChangeOrientation = [this](const shell::Notification&) { m_View->SetHidden(true); };
    // After a rotation the view is made visible again only if the banner is meant to show. The
    // layout is redone in both cases, since the parent's size may have changed.
    m_Listener.interfaceDidChangeOrientation = [this](const shell::Notification&) {
        if (m_ShowingBanner)
            m_View->SetHidden(false);
        layoutBannerImpl();
    };
    AddViewControllerListener(m_Listener);

    m_View = std::make_unique<services::AdBannerView>(adType);
    m_View->SetContentScaleFactor(parent.GetContentScaleFactor());
    m_View->SetBounds(parent.GetBounds());
    m_View->SetAutoresizingMask(shell::kViewAutoresizingFlexibleSize);
    m_View->SetDelegate(this);

    m_BannerLayout = layout;
    // Set before the first layout, which therefore puts the new banner out of sight until
    // showBanner(true).
    m_ShowingBanner = false;
    // The view needs its parent before the layout, which returns early without one.
    parent.AddSubview(*m_View);
    layoutBannerImpl();
    SetViewTouchProcessing(m_View.get(), kBannerTouchProcessing);
}

KestrumADBanner::KestrumADBanner(shell::View& parent, int32_t layout, IPlayerEntryPoints& player)
    : KestrumADBanner(parent, layout, services::AdBannerView::kStandardBanner, player)
{
}

KestrumADBanner::~KestrumADBanner()
{
    // The listener's callbacks and the delegate both lead back to this object, so they are
    // detached before the view and the members go.
    RemoveViewControllerListener(m_Listener);
    DropViewTouchProcessing(m_View.get());
    m_View->SetDelegate(nullptr);
    // Everything here runs on the main thread, so the view leaves its parent at once.
    m_View->RemoveFromSuperview();
}

void KestrumADBanner::layoutBanner(int32_t layout)
{
    m_BannerLayout = layout;
    layoutBannerImpl();
}

void KestrumADBanner::positionForUserLayout(double x, double y)
{
    // The centre is stored in any case but takes effect only where the layout asks for it. A
    // banner that is not a medium rectangle uses just the y, as it is always centred across.
    m_UserLayoutCenterX = x;
    m_UserLayoutCenterY = y;
    layoutBannerImpl();
}

void KestrumADBanner::showBanner(bool show)
{
    // Hiding also goes through the position: with show false the view is not marked hidden but
    // moved below the parent.
    m_View->SetHidden(false);
    m_ShowingBanner = show;
    layoutBannerImpl();
}

void KestrumADBanner::layoutBannerImpl()
{
    // Works with centres: the ad view names the size that fits the parent, the two helpers give
    // the centre, and half the size is taken off to get the frame's corner.
    shell::View* parent = m_View->GetSuperview();
    if (parent == nullptr)
        return;
    double width = 0;
    double height = 0;
    m_View->SizeThatFits(parent->GetBounds().width, parent->GetBounds().height, width, height);
    const float x = layoutXImpl(*parent, width);
    const float y = layoutYImpl(*parent, height);
    const shell::Rect bounds = m_View->GetBounds();
    m_View->SetBounds({bounds.x, bounds.y, width, height});
    m_View->SetFrame({x - width / 2, y - height / 2, width, height});
    parent->LayoutSubviews();
}

float KestrumADBanner::layoutXImpl(const shell::View& parent, double bannerWidth) const
{
    const double parentWidth = parent.GetBounds().width;
    const bool mediumRectangle = m_View->GetAdType() == services::AdBannerView::kMediumRectangle;
    if (!mediumRectangle)
        return static_cast<float>(parentWidth / 2);
    if (m_BannerLayout == kManualLayout)
        return static_cast<float>(m_UserLayoutCenterX);
    // Bits 2 and 3 hold the place across and bits 0 and 1 the place down. For a medium rectangle a
    // layout of 9, binary 1001, gives 2 across, centred, and 1 down, at the bottom. The value 3
    // falls to the user's centre.
    switch ((m_BannerLayout >> 2) & 3)
    {
    case kBannerPlaceTop: return static_cast<float>(bannerWidth / 2);
    case kBannerPlaceBottom: return static_cast<float>(parentWidth - bannerWidth / 2);
    case kBannerPlaceCentre: return static_cast<float>(parentWidth / 2);
    default: return static_cast<float>(m_UserLayoutCenterX);
    }
}

float KestrumADBanner::layoutYImpl(const shell::View& parent, double bannerHeight) const
{
    const double parentHeight = parent.GetBounds().height;
    // In a parent 1024 high, a banner 66 high gets its centre at 1090 and its top edge at 1057,
    // fully below the visible area. This comes before the layout is looked at, so it holds for the
    // manual layout too.
    if (!m_ShowingBanner)
        return static_cast<float>(parentHeight + bannerHeight);
    if (m_BannerLayout == kManualLayout)
        return static_cast<float>(m_UserLayoutCenterY);
    // Other ad types know only top and bottom, so a layout of 2 gives 0, the top, for them but the
    // centre for a medium rectangle.
    const int32_t mask = m_View->GetAdType() == services::AdBannerView::kMediumRectangle ? 3 : 1;
    switch (m_BannerLayout & mask)
    {
    case kBannerPlaceTop: return static_cast<float>(bannerHeight / 2);
    case kBannerPlaceBottom: return static_cast<float>(parentHeight - bannerHeight / 2);
    case kBannerPlaceCentre: return static_cast<float>(parentHeight / 2);
    default: return static_cast<float>(m_UserLayoutCenterY);
    }
}

void KestrumADBanner::BannerViewDidLoadAd(services::AdBannerView&)
{
    MarkBannerWasLoaded();
}

void KestrumADBanner::BannerViewDidFailToReceiveAd(services::AdBannerView&, const std::string& description)
{
    std::printf("ADBannerView error: %s\n", description.c_str());
    // The failed banner is moved out of sight and stays there until showBanner(true) is called
    // again.
    m_ShowingBanner = false;
    MarkBannerFailedToLoad();
    layoutBannerImpl();
}

bool KestrumADBanner::BannerViewActionShouldBegin(services::AdBannerView&, bool willLeaveApplication)
{
    // The player is paused here only for an action that stays inside the application. The action
    // is allowed in either case.
    if (!willLeaveApplication)
        m_Player.PlayerSetPaused(true);
    return true;
}

void KestrumADBanner::BannerViewActionDidFinish(services::AdBannerView&)
{
    m_Player.PlayerSetPaused(false);
    MarkBannerWasClicked();
}

// Null is accepted. Otherwise the destructor takes the view from its parent, and the handle must
// not be used afterwards.
void ReleaseADBannerHandle(KestrumADBanner* banner)
{
    if (banner != nullptr)
        KS_DELETE(banner, MemoryLabel::Default);
}
