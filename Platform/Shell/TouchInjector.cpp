/*
 * Keeps a list of the fingers that are down and carries each event from that list to a view or to
 * the receiver. A down picks a view and adds a touch, later events update the same touch, and an
 * end or cancel removes it before anyone is told. The script parser only fills a finger event and
 * leaves injecting it to its caller.
 */
#include "Platform/Shell/TouchInjector.h"

#include "Platform/Shell/QuotedText.h"

#include <algorithm>
#include <cmath>
#include <sstream>

namespace shell
{
// Never null: a point that hits nothing lands on the root itself. The hit test wants the root's
// own coordinates, so with an origin at y 20 a finger at y 50 is tested at 30.
const View* TouchInjector::LandingView(float x, float y) const
{
    const View* root = Window::GetKeyWindow();
    if (root == nullptr)
        root = m_View;
    double originX = 0, originY = 0;
    root->OriginInRoot(originX, originY);
    const View* hit = root->HitTest(x - originX, y - originY);
    return hit != nullptr ? hit : root;
}

bool TouchInjector::Inject(const FingerEvent& event, double timestamp)
{
    auto held = std::find_if(m_Held.begin(), m_Held.end(),
                             [&](const HeldFinger& finger) { return finger.finger == event.finger; });
    if (event.phase == kTouchPhaseBegan)
    {
        // A second down of a held finger means its up was lost: the old touch is ended first.
        if (held != m_Held.end())
            Inject(FingerEvent{event.finger, kTouchPhaseCancelled, event.x, event.y}, timestamp);
        const View* view = LandingView(event.x, event.y);
        TouchRef touch = std::make_shared<PlatformTouch>();
        touch->view = view;
        // Starting with the previous point on the down point means a new touch shows no movement.
        touch->previousWindowX = event.x;
        touch->previousWindowY = event.y;
        m_Held.push_back(HeldFinger{event.finger, touch});
        held = m_Held.end() - 1;
    }
    else if (held == m_Held.end())
        return false;

    // A copy, not a reference, because the held entry may be erased before the touch is last used.
    const TouchRef touch = held->touch;
    if (event.phase != kTouchPhaseBegan)
    {
        // Saved before the new point overwrites it: a move from 10 to 14 leaves 10 as the previous
        // x.
        touch->previousWindowX = touch->windowX;
        touch->previousWindowY = touch->windowY;
    }
    touch->windowX = event.x;
    touch->windowY = event.y;
    touch->timestamp = timestamp;
    touch->phase = event.phase;
    const bool ends = event.phase == kTouchPhaseEnded || event.phase == kTouchPhaseCancelled;
    if (touch->view->HandlesOwnTouches())
    {
        // Erased before the view is called, so a nested Inject would already see the finger as
        // gone.
        if (ends)
            m_Held.erase(held);
        float x = 0, y = 0;
        touch->Location(*touch->view, x, y);
        touch->view->TakeOwnTouch(event.phase, x, y);
        return false;
    }

    // Collected before the erase below, so a touch that is ending is still among those the
    // receiver gets.
    std::vector<TouchRef> all;
    all.reserve(m_Held.size());
    for (const HeldFinger& finger : m_Held)
        if (!finger.touch->view->HandlesOwnTouches())
            all.push_back(finger.touch);
    if (ends)
        m_Held.erase(held);
    if (m_Receiver)
        m_Receiver(std::span<const TouchRef>(&touch, 1), all);
    return true;
}

bool ParseFingerEventLine(const std::string& line, FingerEvent& event, std::string& error)
{
    static const struct
    {
        const char* name;
        int32_t phase;
    } kCommands[] = {{"touch-down", kTouchPhaseBegan},
                     {"touch-move", kTouchPhaseMoved},
                     {"touch-up", kTouchPhaseEnded},
                     {"touch-cancel", kTouchPhaseCancelled}};
    std::istringstream words(line);
    std::string command;
    words >> command;
    const auto* found = std::find_if(std::begin(kCommands), std::end(kCommands),
                                     [&](const auto& entry) { return command == entry.name; });
    if (found == std::end(kCommands))
    {
        error = "not a touch command: " + QuoteForMessage(line);
        return false;
    }
    // Filled apart from the output, so a bad line leaves the caller's event unchanged.
    FingerEvent parsed;
    parsed.phase = found->phase;
    std::string rest;
    // A fourth value is refused too: "touch-down 1 10 20 5" fails, "touch-down 1 10 20" passes.
    if (!(words >> parsed.finger >> parsed.x >> parsed.y) || (words >> rest) || !std::isfinite(parsed.x) ||
        !std::isfinite(parsed.y))
    {
        error = "expected FINGER X Y: " + QuoteForMessage(line);
        return false;
    }
    event = parsed;
    return true;
}
}
