/*
 * Keeps the scroll bars and the content in step, in both directions. SyncBars measures the content
 * against the clip region and hands each axis to SyncBar, which writes the bar's value and thumb
 * length. OnBarMoved and ApplyBarValues go the other way and pass bar values to ScrollToFraction.
 * Both directions share syncingBars, raised while values are written so that a change callback
 * does not start another scroll.
 */
#include "Platform/Corvane/String.h"
#include "ScriptAPI/Math/Mathf.h"
#include "ScriptAPI/Objects/Transform.h"
#include "WidgetKit/Core/EventDelegate.h"
#include "WidgetKit/Core/KitAlive.h"
#include "WidgetKit/Core/KitMath.h"
#include "WidgetKit/Kernel/KitPanel.h"
#include "WidgetKit/Widgets/KitProgressBar.h"
#include "WidgetKit/Widgets/KitScrollBar.h"
#include "WidgetKit/Widgets/KitScrollView.h"

// The scroll view's bars: their values and thumb lengths follow the content, a bar the user moves
// places the content, and bars that show only while needed fade in and out.

using KestrumEngine::Bounds;
using KestrumEngine::Mathf;
using KestrumEngine::Vector2;
using KestrumEngine::Vector3;
using KestrumEngine::Vector4;

namespace
{
constexpr float kFadeInPerSecond = 6.0f;
constexpr float kFadeOutPerSecond = 3.0f;
constexpr float kSmallestPad = 0.001f;
// Larger than the 0.0001 at which LateUpdate stops coasting, so bars shown while moving begin to
// fade while the content still creeps.
constexpr float kStillVelocity = 0.01f;

// The clip region's half size in whole units, made even first, less the soft edge.
float HalfView(float size, bool softEdges, float softness)
{
    // An odd size loses one unit so that the half is whole: 301 becomes 300 and gives 150, and a
    // softness of 10 leaves 140.
    int32_t whole = Mathf::RoundToInt(size);
    whole -= whole & 1;
    float half = static_cast<float>(whole / 2);
    if (softEdges)
        half -= softness;
    return half;
}
}

void KitScrollView::SyncBars(bool recalculateBounds)
{
    FetchPanel();
    if (!KitAlive(clipPanel))
        return;
    if (!KitAlive(horizontalBar) && !KitAlive(verticalBar))
    {
        if (recalculateBounds)
            boundsValid = false;
        return;
    }
    if (recalculateBounds)
    {
        boundsValid = false;
        movable = NeedsScrolling();
    }
    const Bounds bounds = ContentBounds();
    const Vector3 min = bounds.get_min();
    const Vector3 max = bounds.get_max();
    const Vector4 region = clipPanel->get_finalClipRegion();
    const bool soft = clipPanel->clipMode == KitClipMode::SoftEdges;
    if (KitAlive(horizontalBar) && max.x > min.x)
    {
        const float half = HalfView(region.z, soft, clipPanel->clipEdgeSoftness.x);
        SyncBar(horizontalBar, false, region.x - half - min.x, max.x - (region.x + half), max.x - min.x, 2.0f * half);
    }
    if (KitAlive(verticalBar) && max.y > min.y)
    {
        const float half = HalfView(region.w, soft, clipPanel->clipEdgeSoftness.y);
        SyncBar(verticalBar, true, region.y - half - min.y, max.y - (region.y + half), max.y - min.y, 2.0f * half);
    }
}

// contentMin and contentMax are the lengths hidden past the low and high edges, negative where
// there is a gap. With 400 units of content, a view of 200 and 100 hidden on each side, low and
// high are 0.25, so value and thumb length are both 0.5.
void KitScrollView::SyncBar(KitProgressBar* bar, bool inverted, float contentMin, float contentMax, float contentSize,
                            float viewSize)
{
    if (!KitAlive(bar))
        return;
    syncingBars = true;
    float low;
    float high;
    const bool fits = viewSize >= contentSize;
    if (!fits)
    {
        low = Mathf::Saturate(contentMin / contentSize);
        high = Mathf::Saturate(contentMax / contentSize);
    }
    else
    {
        low = Mathf::Saturate(-contentMin / contentSize);
        high = Mathf::Saturate(-contentMax / contentSize);
    }
    float pad = low + high;
    // The vertical bar counts from the top while y grows upward: with nothing hidden above, low
    // equals pad and the value is 0. A tiny pad gets a fixed value instead of a division by almost
    // zero.
    if (inverted)
        bar->set_value(pad > kSmallestPad ? 1.0f - low / pad : 0.0f);
    else
        bar->set_value(pad > kSmallestPad ? low / pad : 1.0f);
    if (fits && contentSize > 0.0f)
    {
        low = Mathf::Saturate(low / contentSize);
        high = Mathf::Saturate(high / contentSize);
        pad = low + high;
    }
    if (auto* scrollBar = dynamic_cast<KitScrollBar*>(bar))
        scrollBar->set_barLength(1.0f - pad);
    syncingBars = false;
}

void KitScrollView::ApplyBarValues()
{
    if (syncingBars || (!KitAlive(horizontalBar) && !KitAlive(verticalBar)))
        return;
    syncingBars = true;
    boundsValid = false;
    // An axis without a bar is placed by the content's anchor, whereas OnBarMoved passes 0 for it.
    const Vector2 pivot = KitMath::PivotToFraction(contentAnchor);
    const float x = KitAlive(horizontalBar) ? horizontalBar->get_value() : pivot.x;
    const float y = KitAlive(verticalBar) ? verticalBar->get_value() : 1.0f - pivot.y;
    ScrollToFraction(x, y, false);
    SyncBars(true);
    syncingBars = false;
}

void KitScrollView::OnBarMoved()
{
    if (syncingBars)
        return;
    syncingBars = true;
    ScrollToFraction(KitAlive(horizontalBar) ? horizontalBar->get_value() : 0.0f,
                     KitAlive(verticalBar) ? verticalBar->get_value() : 0.0f, false);
    syncingBars = false;
}

void KitScrollView::WireBars()
{
    KitProgressBar* bars[] = {horizontalBar, verticalBar};
    for (int32_t i = 0; i < 2; ++i)
    {
        KitProgressBar* bar = bars[i];
        if (!KitAlive(bar))
            continue;
        // The callback is bound by name, so renaming OnBarMoved means changing this string too.
        EventDelegate::Add(bar->onChange, EventDelegate::New(this, corvane::String::New("OnBarMoved")));
        const bool overflows = i == 0 ? OverflowsHorizontally() : OverflowsVertically();
        bar->set_opacity(barVisibility == BarVisibility::Always || overflows ? 1.0f : 0.0f);
    }
}

void KitScrollView::FadeBars(float deltaTime)
{
    const bool hideBoth = barVisibility == BarVisibility::WhileMoving && dragTouchId == kNoTouch &&
                          velocity.get_magnitude() <= kStillVelocity;
    KitProgressBar* bars[] = {verticalBar, horizontalBar};
    for (int32_t i = 0; i < 2; ++i)
    {
        KitProgressBar* bar = bars[i];
        if (!KitAlive(bar))
            continue;
        // Index 0 is the vertical bar here but the horizontal one in WireBars.
        const bool show = !hideBoth && (i == 0 ? OverflowsVertically() : OverflowsHorizontally());
        const float opacity = bar->get_opacity();
        // A frame of 1/60 second adds 0.1 or takes away 0.05, so a full fade lasts about 0.17
        // seconds in and 0.33 out.
        const float target = Mathf::Saturate(opacity + (show ? kFadeInPerSecond : -kFadeOutPerSecond) * deltaTime);
        if (target != opacity)
            bar->set_opacity(target);
    }
}
