/*
 * Keeps a horizontal scroll view on whole pages. GoToPage sets the target and either jumps or
 * raises the gliding flag; Update then covers a share of the remaining way each frame, and while
 * no glide runs it watches for released content between pages and starts a glide itself. Positions
 * run from 0 at the first page to 1 at the last.
 */
#include "Game/Views/Services/ScrollSnap.h"

#include "Game/Base/GameAssembly.h"
#include "Platform/Corvane/System/Math.h"
#include "ScriptAPI/Services/Time.h"
#include "UISystem/Controls/ScrollRect.h"

#include <algorithm>
#include <cmath>

using KestrumEngine::Object;

float ScrollSnap::PositionOf(int32_t page)
{
    // With 5 pages, page 2 stands at 2 / 4 = 0.5; a single page would divide by zero.
    return pageCount > 1 ? static_cast<float>(page) / static_cast<float>(pageCount - 1) : 0.0f;
}

void ScrollSnap::GoToPage(int32_t page, bool animate)
{
    // The inner max keeps the upper bound at 0 or more for an empty view, as clamp requires.
    targetPage = std::clamp(page, 0, std::max(pageCount - 1, 0));
    gliding = animate;
    if (!animate && Object::op_Implicit(scroll))
    {
        // Leftover speed would carry the content off the page again.
        scroll->StopMotion();
        scroll->set_horizontalPosition(PositionOf(targetPage));
    }
}

int32_t ScrollSnap::GetCurrentPage()
{
    if (!Object::op_Implicit(scroll) || pageCount <= 1)
        return 0;
    // With 5 pages a position of 0.6 gives 2.4, so page 2.
    const float position = scroll->get_horizontalPosition() * static_cast<float>(pageCount - 1);
    return std::clamp(static_cast<int32_t>(std::lround(position)), 0, pageCount - 1);
}

void ScrollSnap::Update()
{
    if (!Object::op_Implicit(scroll))
        return;
    if (!gliding)
    {
        // A released content that has nearly stopped between pages is taken to the nearest one.
        const float speed = std::fabs(scroll->get_currentSpeed().x);
        const int32_t nearest = GetCurrentPage();
        // Without the distance test, content already on its page would start a new glide over and
        // over.
        if (!scroll->dragActive && speed < kSettleSpeed &&
            std::fabs(scroll->get_horizontalPosition() - PositionOf(nearest)) > kOnPage)
            GoToPage(nearest, true);
        return;
    }
    const float target = PositionOf(targetPage);
    const float current = scroll->get_horizontalPosition();
    // At 60 frames a second the share is 12 / 60 = 0.2; the cap keeps a long frame from
    // overshooting.
    const float step = std::min(1.0f, KestrumEngine::Time::get_deltaTime() * kGlideRate);
    scroll->StopMotion();
    if (std::fabs(target - current) < kOnPage)
    {
        scroll->set_horizontalPosition(target);
        gliding = false;
        return;
    }
    scroll->set_horizontalPosition(current + (target - current) * step);
}

CORVANE_DEFINE_CLASS(ScrollSnap, GameAssembly, "", "ScrollSnap", corvane::kClassPublic,
                     CORVANE_FIELD(scroll, corvane::kFieldPublic), CORVANE_FIELD(pageCount, corvane::kFieldPublic),
                     CORVANE_FIELD(gliding, corvane::kFieldPrivate | corvane::kFieldNotSerialized),
                     CORVANE_FIELD(targetPage, corvane::kFieldPrivate | corvane::kFieldNotSerialized),
                     CORVANE_METHOD(Start), CORVANE_METHOD(GoToPage), CORVANE_METHOD(GetCurrentPage),
                     CORVANE_METHOD(Update))
