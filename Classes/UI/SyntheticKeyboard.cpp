/*
 * Changes one process-wide keyboard state at once when the keyboard rises, sinks or follows a
 * resize, and leaves the notifications about it in a queue. The first entry in an empty queue
 * posts one delivery to the host's main queue, and that delivery drains the queue until observers
 * add nothing more. Rising and resizing need a window and do nothing without one, while sinking
 * and resetting work from the stored state alone.
 */
#include "Classes/UI/SyntheticKeyboard.h"

#include "Classes/UI/KestrumAppControllerViewHandling.h"
#include "Platform/Shell/HeadlessHost.h"
#include "Platform/Shell/NotificationCenter.h"

#include <string>
#include <vector>

namespace shell
{
const char kKeyboardDidShowNotification[] = "KeyboardDidShowNotification";
const char kKeyboardWillHideNotification[] = "KeyboardWillHideNotification";
const char kKeyboardDidHideNotification[] = "KeyboardDidHideNotification";
const char kKeyboardDidChangeFrameNotification[] = "KeyboardDidChangeFrameNotification";

namespace
{
constexpr double kPortraitHeight = 216;
constexpr double kLandscapeHeight = 162;

struct QueuedNotification
{
    const char* name;
    Rect endFrame;
};

struct KeyboardState
{
    bool up = false;
    View* accessory = nullptr;
    Rect frame;
    std::vector<QueuedNotification> queued;
};

KeyboardState& State()
{
    static KeyboardState state;
    return state;
}

Window* KeyboardWindow()
{
    KestrumViewHandling* views = GetKestrumViewHandling();
    return views != nullptr ? &views->window() : nullptr;
}

void Queue(const char* name, const Rect& endFrame)
{
    KeyboardState& state = State();
    state.queued.push_back(QueuedNotification{name, endFrame});
    // Only the entry that ends an empty queue posts a delivery, so the two entries of one sinking
    // share a single run. Without a host nothing is posted, and the entries wait for a direct call
    // of the delivery.
    if (state.queued.size() == 1)
        if (HeadlessHost* host = HeadlessHost::Get())
            host->GetMainQueue().Post([] { DeliverSyntheticKeyboardEvents(); });
}

// Takes the frame of the window's size and puts the accessory on its top edge.
void LayOut(KeyboardState& state, const Window& window)
{
    // Only the accessory's height is read, and the layout below gives the same height back, so
    // repeated resizes don't make it grow.
    const double accessoryHeight = state.accessory != nullptr ? state.accessory->GetFrame().height : 0;
    state.frame = SyntheticKeyboardFrame(window.GetBounds(), accessoryHeight);
    if (state.accessory != nullptr)
        state.accessory->SetFrame({0, state.frame.y, state.frame.width, accessoryHeight});
}
}

Rect SyntheticKeyboardFrame(const Rect& windowBounds, double accessoryHeight)
{
    // A square window counts as portrait. A 320 by 480 window with a 44 point accessory gives 216
    // + 44 = 260, so the frame starts at y = 220 and the keys themselves at 264.
    const double height =
        (windowBounds.width > windowBounds.height ? kLandscapeHeight : kPortraitHeight) + accessoryHeight;
    return {0, windowBounds.height - height, windowBounds.width, height};
}

void RaiseSyntheticKeyboard(View* accessory)
{
    KeyboardState& state = State();
    Window* window = KeyboardWindow();
    // A second rise keeps the first accessory; the new one is ignored.
    if (state.up || window == nullptr)
        return;
    state.up = true;
    state.accessory = accessory;
    LayOut(state, *window);
    if (accessory != nullptr)
    {
        window->AddSubview(*accessory);
        accessory->SetHidden(false);
    }
    Queue(kKeyboardDidShowNotification, state.frame);
}

void LowerSyntheticKeyboard()
{
    KeyboardState& state = State();
    if (!state.up)
        return;
    state.up = false;
    if (state.accessory != nullptr)
        state.accessory->RemoveFromSuperview();
    // The accessory is borrowed, so the pointer is dropped here and a later reset can't reach a
    // view its owner has destroyed.
    state.accessory = nullptr;
    // It sinks below the window's bottom edge.
    Rect gone = state.frame;
    gone.y += gone.height;
    Queue(kKeyboardWillHideNotification, gone);
    Queue(kKeyboardDidHideNotification, gone);
}

bool IsSyntheticKeyboardUp()
{
    return State().up;
}

void SyntheticKeyboardWindowResized()
{
    KeyboardState& state = State();
    const Window* window = KeyboardWindow();
    if (!state.up || window == nullptr)
        return;
    const Rect before = state.frame;
    LayOut(state, *window);
    if (!(state.frame == before))
        Queue(kKeyboardDidChangeFrameNotification, state.frame);
}

int DeliverSyntheticKeyboardEvents()
{
    int delivered = 0;
    KeyboardState& state = State();
    while (!state.queued.empty())
    {
        // Observers may raise or lower the keyboard while being notified, which appends to the
        // queue. Swapping it out first keeps this loop's iterators valid, and the outer loop picks
        // up the new entries and counts them too.
        std::vector<QueuedNotification> notifications;
        notifications.swap(state.queued);
        for (const QueuedNotification& notification : notifications)
            DefaultNotificationCenter().Post(notification.name, nullptr, notification.endFrame);
        delivered += static_cast<int>(notifications.size());
    }
    return delivered;
}

void ResetSyntheticKeyboard()
{
    KeyboardState& state = State();
    if (state.accessory != nullptr)
        state.accessory->RemoveFromSuperview();
    // This also empties the queue, so a delivery already posted finds nothing to send and returns
    // 0.
    state = KeyboardState();
}
}
