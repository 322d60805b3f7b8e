#pragma once

#include "Platform/Shell/TouchObjects.h"

#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <vector>

namespace shell
{
// One finger event as the host or a script gives it: a finger key the caller chooses, the phase,
// and the point in window points (origin top left).
struct FingerEvent
{
    int64_t finger = 0;
    int32_t phase = kTouchPhaseBegan;
    float x = 0.0f;
    float y = 0.0f;
};

// Turns finger events into the platform's touch objects and hands each event to the receiver
// with the touches of the event and every touch still held, as the main view would. A finger
// lands on the frontmost view under it in the key window (else in the injector's own view) and
// keeps that view and one touch object from its down to its up. A finger that lands on a view
// handling its own touches is that view's alone: its events reach the view's TakeOwnTouch and
// never the receiver. Moves and ends of unknown fingers are dropped. Main thread only.
class TouchInjector
{
public:
    typedef std::function<void(std::span<const TouchRef> touches, std::span<const TouchRef> allTouches)> Receiver;

    // The view new touches land on while there is no key window; the caller keeps it alive.
    explicit TouchInjector(const View& view) : m_View(&view) {}

    void SetReceiver(Receiver receiver) { m_Receiver = std::move(receiver); }
    // False for an event that was dropped or that a view took as its own.
    bool Inject(const FingerEvent& event, double timestamp);
    size_t GetHeldCount() const { return m_Held.size(); }

private:
    const View* LandingView(float x, float y) const;

    struct HeldFinger
    {
        int64_t finger;
        TouchRef touch;
    };

    const View* m_View;
    Receiver m_Receiver;
    std::vector<HeldFinger> m_Held;
};

// Reads one line of an input script: "touch-down|touch-move|touch-up|touch-cancel FINGER X Y".
// False, with the reason, for any other line.
bool ParseFingerEventLine(const std::string& line, FingerEvent& event, std::string& error);
}
