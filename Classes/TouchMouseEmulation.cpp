// The mouse that touches stand in for: buttons from the number of held touches, the position from
// their average, and the GUI's mouse events from the changes between frames.

#include "Classes/TouchInput.h"

#include "Runtime/IMGUI/GUIEventManager.h"
#include "Runtime/Settings/Input/InputKeys.h"
#include "Runtime/Settings/Input/InputManager.h"
#include "Runtime/Settings/ScreenManager.h"

#include <algorithm>
#include <limits>

using namespace touch_internal;

namespace
{
enum GUIMouseEventType : int32_t
{
    kMouseDown = 0,
    kMouseUp = 1,
    kMouseMove = 2,
    kMouseDrag = 3,
};

constexpr int32_t kEmulatedButtonCount = 3;
// Three touches can press three button keys, but GUI events are made for the first two buttons
// only.
constexpr int32_t kGUIButtonCount = 2;

// The input manager's y runs up from the bottom and the event's runs down from the top: on a
// screen 600 high, a mouse y of 450 becomes 150.
InputEvent MouseEvent(const InputManager& input, int32_t clickCount, int32_t type, int32_t button)
{
    const ScreenManager* screen = GetScreenManager();
    const float height = screen != nullptr ? static_cast<float>(screen->GetHeight()) : 0.0f;
    InputEvent event;
    event.type = type;
    event.button = button;
    event.mousePosition = Vector2f(input.mousePosition.x, height - input.mousePosition.y);
    event.mouseDelta = input.mouseDelta;
    event.pressure = 1.0f;
    event.clickCount = clickCount;
    return event;
}

// Queues the movement before the button changes, so the GUI has the pointer in place when a press
// arrives. The click count is the highest tap count among the first activeCount entries, and at
// least 1.
void QueueMouseEvents(TouchState& state, const InputManager& input, uint32_t activeCount, const bool (&held)[2])
{
    int32_t clickCount = 1;
    for (uint32_t i = 0; i < std::min(activeCount, state.snapshotCount); ++i)
        clickCount = std::max(clickCount, state.snapshot[i].touch.tapCount);

    GUIEventManager& events = GetGUIEventManager();
    const Vector2f movement = input.mouseDelta + input.scrollDelta;
    // Compares the squared length, so movements up to about 0.001 pixels are ignored.
    if (movement.x * movement.x + movement.y * movement.y > 1e-6f)
    {
        InputEvent event = MouseEvent(input, clickCount, kMouseMove, 0);
        // A drag needs the button held in the last frame too. The jump to a new finger is
        // therefore a plain move, followed by the press.
        if (held[0] && state.previousHeld[0])
            event.type = kMouseDrag;
        if (held[1] && state.previousHeld[1])
        {
            // With both buttons held, the drag is reported for button 1.
            event.type = kMouseDrag;
            event.button = 1;
        }
        events.QueueEvent(event);
    }
    for (int32_t button = 0; button < kGUIButtonCount; ++button)
    {
        if (held[button] == state.previousHeld[button])
            continue;
        events.QueueEvent(MouseEvent(input, clickCount, held[button] ? kMouseDown : kMouseUp, button));
        if (!held[button])
        {
            // Moves the pointer off the screen so that nothing stays under the lifted finger.
            InputEvent away;
            away.type = kMouseUp;
            const float far = std::numeric_limits<float>::max();
            away.mousePosition = Vector2f(far, far);
            events.QueueEvent(away);
        }
        // Updated only after the movement above has been compared with the last frame's buttons.
        state.previousHeld[button] = held[button];
    }
}
}

namespace touch_internal
{
// Reads the snapshot, so it must run after publishing. The simulateMouseWithTouches setting
// governs the button keys only; the position and the GUI events follow the touches either way.
void EmulateMouseWithTouches(TouchState& state)
{
    InputManager* input = GetInputManagerIfAny();
    if (input == nullptr)
        return;
    const uint32_t activeCount = GetActiveTouchCount();
    if (input->simulateMouseWithTouches)
    {
        for (uint32_t i = 0; i < kEmulatedButtonCount; ++i)
        {
            // Going from three touches to one keeps button 0 down and releases 1 and 2. Buttons
            // that touches did not hold last frame are not released here.
            if (i < activeCount)
                input->SetKeyState(kFirstMouseButtonKey + static_cast<int32_t>(i), true);
            else if (i < state.previousActiveCount)
                input->SetKeyState(kFirstMouseButtonKey + static_cast<int32_t>(i), false);
        }
    }
    state.previousActiveCount = activeCount;

    // Without touches the pointer stays where the last one left it.
    if (state.snapshotCount > 0)
    {
        Vector2f sum(0.0f, 0.0f);
        for (uint32_t i = 0; i < state.snapshotCount; ++i)
        {
            if (state.snapshot[i].touch.type != shell::kTouchTypeIndirect)
                sum += state.snapshot[i].touch.position;
        }
        const float count = static_cast<float>(state.snapshotCount);
        const Vector2f average(sum.x / count, sum.y / count);
        // A second finger moves the average too: with one at (100, 200), another landing at (300,
        // 400) gives position (200, 300) and a delta of (100, 100).
        input->mouseDelta = Vector2f(average.x - state.previousAverage.x, average.y - state.previousAverage.y);
        input->scrollDelta = Vector2f(0.0f, 0.0f);
        input->mousePosition = average;
        state.previousAverage = average;
    }

    const bool held[kGUIButtonCount] = {activeCount > 0, activeCount > 1};
    QueueMouseEvents(state, *input, activeCount, held);
}
}
