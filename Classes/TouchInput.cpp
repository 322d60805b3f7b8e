// The live table of touch slots, filled by the host's touch events, and the snapshot published to
// the engine once per frame.

#include "Classes/TouchInput.h"

#include "Classes/GameControllers.h"
#include "Classes/Kestrum/ShellState.h"
#include "Classes/MotionSensors.h"
#include "Runtime/CoreServices/Containers/LabelledAllocator.h"
#include "Runtime/CoreServices/Logging/LogSink.h"
#include "Runtime/Settings/ScreenManager.h"

#include <algorithm>
#include <set>

using shell::TouchRef;
using shell::View;
using namespace touch_internal;

namespace
{
typedef std::set<const View*, std::less<const View*>, stl_allocator<const View*, MemoryLabel::Input>> ViewSet;

// Holds views as bare pointers that are compared but never owned, so an entry must be erased
// before its view is destroyed. SetViewTouchProcessing keeps a view in at most one of the two
// sets.
struct TouchViews
{
    ViewSet ignored;
    ViewSet inMainView;
    const View* mainView = nullptr;
};

TouchViews& GetTouchViews()
{
    static TouchViews views;
    return views;
}

bool IsEnded(int32_t phase)
{
    return phase == shell::kTouchPhaseEnded || phase == shell::kTouchPhaseCancelled;
}

// Gives each slot its fixed finger id, which is its index, and drops the touch objects held by the
// table and the snapshot. The frame counter and the mouse emulation's memory are left alone;
// InitTouchInput resets those itself.
void ResetTouches(TouchState& state)
{
    for (int32_t i = 0; i < kMaxTouchCount; ++i)
    {
        TouchSlot& slot = state.slots[i];
        slot.touch = Touch{};
        slot.touch.fingerId = i;
        slot.touch.phase = shell::kTouchPhaseCancelled;
        slot.object.reset();
        slot.frame = 0;
        slot.timestamp = 0.0;
        slot.pendingPhase = 0;
    }
    for (TouchSlot& entry : state.snapshot)
        entry.object.reset();
    state.usedBound = 0;
    state.snapshotCount = 0;
}

// Runs once, through the static in GetTouchState. The counter starts at 1 because reset slots
// carry frame 0: the first event on a slot then counts as the first of its frame.
TouchState& MakeTouchState()
{
    static TouchState state;
    ResetTouches(state);
    state.frame = 1;
    return state;
}

// The slot that already follows the touch in this frame or the last, or -1.
int32_t FindSlot(const TouchState& state, const TouchRef& touch, uint32_t frame)
{
    for (uint32_t i = 0; i < state.usedBound; ++i)
    {
        const TouchSlot& slot = state.slots[i];
        // A touch waiting to report its end is finished: if the same object comes back, it gets a
        // slot of its own and the pending end is kept.
        if (slot.object != touch || IsEnded(slot.pendingPhase))
            continue;
        // A slot that already ended in this frame is not reused, because its end has yet to be
        // published.
        if (slot.frame < frame || !IsEnded(slot.touch.phase))
            return static_cast<int32_t>(i);
    }
    return -1;
}

// Takes the lowest free slot, so finger ids stay small. With slots 0 and 2 in use a new touch gets
// 1 and usedBound stays 3. Returns -1 when all the slots are held.
int32_t TakeFreeSlot(TouchState& state, const TouchRef& touch)
{
    for (int32_t i = 0; i < kMaxTouchCount; ++i)
    {
        TouchSlot& slot = state.slots[i];
        if (slot.object != nullptr)
            continue;
        slot.object = touch;
        state.usedBound = std::max(state.usedBound, static_cast<uint32_t>(i + 1));
        return i;
    }
    return -1;
}

// Clears what is summed or reported per frame. Position, timestamp and type stay, since the next
// event's time step is measured from the old timestamp.
void ResetSlot(TouchSlot& slot, int32_t phase)
{
    slot.touch.deltaPosition = Vector2f(0.0f, 0.0f);
    slot.touch.deltaTime = 0.0f;
    slot.touch.tapCount = 0;
    slot.touch.phase = phase;
    slot.pendingPhase = 0;
    slot.touch.pressure = 1.0f;
    slot.touch.maximumPossiblePressure = 1.0f;
    slot.touch.altitudeAngle = 0.0f;
    slot.touch.azimuthAngle = 0.0f;
}

// Folds several events of one frame into one phase. The first event of a frame restarts the sums
// and sets the phase; later ones may only raise stationary to moved or end the touch, so a touch
// that began and then moved in one frame is still reported as began.
void UpdatePhase(TouchSlot& slot, int32_t phase, double timestamp, uint32_t frame)
{
    if (phase == shell::kTouchPhaseBegan)
    {
        slot.timestamp = timestamp;
        ResetSlot(slot, phase);
    }
    else if (slot.frame < frame)
        ResetSlot(slot, phase);
    else if (phase == shell::kTouchPhaseMoved)
    {
        if (slot.touch.phase == shell::kTouchPhaseStationary)
            slot.touch.phase = shell::kTouchPhaseMoved;
    }
    else if (IsEnded(phase))
    {
        // A touch that began in this frame is reported as began now and as ended next frame.
        if (slot.touch.phase == shell::kTouchPhaseBegan)
            slot.pendingPhase = phase;
        else
            slot.touch.phase = phase;
    }
}

// Worked out on the first call and then kept for the whole process, so the main view has to be set
// before the first touch that is not a stylus is handled.
bool HasForceTouch()
{
    static const bool available = [] {
        const View* mainView = GetTouchViews().mainView;
        return OSVersionFlags.atLeast9_0 && mainView != nullptr &&
               mainView->GetForceTouchCapability() == shell::kForceTouchAvailable;
    }();
    return available;
}

void UpdateSlot(TouchSlot& slot, const shell::PlatformTouch& touch, const View& view, uint32_t frame)
{
    // Must come first: it clears the sums on the frame's first event and, for a beginning touch,
    // sets the slot's timestamp so that the time step below is 0.
    UpdatePhase(slot, touch.phase, touch.timestamp, frame);
    if (OSVersionFlags.atLeast9_0)
        slot.touch.type = touch.type;

    float x = 0.0f, y = 0.0f, previousX = 0.0f, previousY = 0.0f;
    touch.Location(view, x, y);
    touch.PreviousLocation(view, previousX, previousY);
    const Vector2f position = TouchLocationToPixels(x, y, view);
    const Vector2f previous = TouchLocationToPixels(previousX, previousY, view);
    slot.touch.position = position;
    slot.touch.rawPosition = Vector2f(x, y);
    // Added up, since a frame may bring several events: steps of 3 and 4 pixels give 7.
    slot.touch.deltaPosition += Vector2f(position.x - previous.x, position.y - previous.y);
    if (OSVersionFlags.atLeast8_0)
    {
        slot.touch.radius = touch.majorRadius;
        slot.touch.radiusVariance = touch.majorRadiusTolerance;
    }
    slot.touch.tapCount = touch.tapCount;
    // Events at 10.02 and 10.03 after one at 10.00 give about 0.03 in all. A timestamp that runs
    // backwards adds nothing.
    slot.touch.deltaTime += std::max(0.0f, static_cast<float>(touch.timestamp - slot.timestamp));
    slot.timestamp = touch.timestamp;
    slot.frame = frame;
    if (slot.touch.type == shell::kTouchTypeStylus || HasForceTouch())
    {
        slot.touch.pressure = touch.force;
        slot.touch.maximumPossiblePressure = touch.maximumPossibleForce;
    }
    slot.touch.deltaTime = std::max(0.0f, slot.touch.deltaTime);
    slot.timestamp = std::max(0.0, slot.timestamp);
}

// Held touches that the host no longer lists were lost without an end: they are cancelled.
void CancelStaleTouches(TouchState& state, std::span<const TouchRef> allTouches)
{
    for (uint32_t i = 0; i < state.usedBound; ++i)
    {
        TouchSlot& slot = state.slots[i];
        if (slot.object == nullptr || IsEnded(slot.touch.phase) || IsEnded(slot.pendingPhase))
            continue;
        if (std::find(allTouches.begin(), allTouches.end(), slot.object) != allTouches.end())
            continue;
        // The slot keeps its object, so the cancellation is published once at the end of the frame
        // and the slot is freed after that.
        slot.touch.phase = shell::kTouchPhaseCancelled;
        ErrorStringF("Stale touch detected!");
    }
}

// Brings the slots that had no event in this frame up to date: a postponed end becomes the phase,
// and any other held touch turns stationary with no movement. Slots updated in this frame already
// hold what is to be published.
void SettleSlots(TouchState& state, uint32_t frame)
{
    for (uint32_t i = 0; i < state.usedBound; ++i)
    {
        TouchSlot& slot = state.slots[i];
        if (slot.object == nullptr || slot.frame >= frame || IsEnded(slot.touch.phase))
            continue;
        if (IsEnded(slot.pendingPhase))
        {
            slot.touch.phase = slot.pendingPhase;
            slot.pendingPhase = 0;
        }
        else
            slot.touch.phase = shell::kTouchPhaseStationary;
        slot.touch.deltaPosition = Vector2f(0.0f, 0.0f);
        slot.frame = frame;
    }
}

// Copies the used slots without gaps, so a snapshot index is not a finger id: slots 0 and 2 become
// entries 0 and 1, with finger ids 0 and 2.
void PublishSnapshot(TouchState& state)
{
    uint32_t count = 0;
    for (uint32_t i = 0; i < state.usedBound; ++i)
    {
        if (state.slots[i].object != nullptr)
            state.snapshot[count++] = state.slots[i];
    }
    // Entries left over from a longer snapshot would otherwise keep their touch objects alive.
    for (uint32_t i = count; i < state.snapshotCount; ++i)
        state.snapshot[i].object.reset();
    state.snapshotCount = count;
}

// Runs after publishing, so an end is seen for one frame before its slot is free again. The bound
// shrinks to just past the last held slot: with 0 and 2 held, the end of 2 takes it from 3 to 1.
void ReleaseEndedTouches(TouchState& state)
{
    uint32_t bound = 0;
    for (uint32_t i = 0; i < state.usedBound; ++i)
    {
        TouchSlot& slot = state.slots[i];
        if (IsEnded(slot.touch.phase))
            slot.object.reset();
        if (slot.object != nullptr)
            bound = i + 1;
    }
    state.usedBound = bound;
}
}

namespace touch_internal
{
TouchState& GetTouchState()
{
    static TouchState& state = MakeTouchState();
    return state;
}
}

// Scales by the share of the view and flips y. In a view of 400 by 300 points on a screen of 800
// by 600 pixels, (100, 75) becomes (200, 450).
Vector2f TouchLocationToPixels(float x, float y, const View& view)
{
    const ScreenManager* screen = GetScreenManager();
    const float viewWidth = static_cast<float>(view.GetBounds().width);
    const float viewHeight = static_cast<float>(view.GetBounds().height);
    if (screen == nullptr || !(viewWidth > 0.0f) || !(viewHeight > 0.0f))
        return Vector2f(0.0f, 0.0f);
    const float width = static_cast<float>(screen->GetWidth());
    const float height = static_cast<float>(screen->GetHeight());
    return Vector2f(width * (x / viewWidth), height * (1.0f - y / viewHeight));
}

void ProcessTouchEvents(std::span<const TouchRef> touches, std::span<const TouchRef> allTouches)
{
    TouchState& state = GetTouchState();
    TouchViews& views = GetTouchViews();
    // Relaxed order suffices because only the number itself is shared with other threads; it says
    // nothing about the state of the touch table.
    const uint32_t frame = state.frame.load(std::memory_order_relaxed);
    for (const TouchRef& touch : touches)
    {
        if (touch == nullptr || touch->view == nullptr || views.ignored.count(touch->view) != 0)
            continue;
        int32_t index = FindSlot(state, touch, frame);
        if (index < 0)
            index = TakeFreeSlot(state, touch);
        if (index < 0)
        {
            // Only this touch is dropped; the rest of the event is still handled.
            ErrorStringF("Out of free touches!");
            continue;
        }
        // Until a main view is set, such touches are measured in their own view.
        const bool inMainView = views.inMainView.count(touch->view) != 0 && views.mainView != nullptr;
        UpdateSlot(state.slots[index], *touch, inMainView ? *views.mainView : *touch->view, frame);
    }
    // Comes after the updates, so touches that this event ends are already marked and are not
    // mistaken for lost ones.
    CancelStaleTouches(state, allTouches);
}

void SendTouchesBegan(std::span<const TouchRef> touches, std::span<const TouchRef> allTouches)
{
    ProcessTouchEvents(touches, allTouches);
}

void SendTouchesMoved(std::span<const TouchRef> touches, std::span<const TouchRef> allTouches)
{
    ProcessTouchEvents(touches, allTouches);
}

void SendTouchesEnded(std::span<const TouchRef> touches, std::span<const TouchRef> allTouches)
{
    ProcessTouchEvents(touches, allTouches);
}

void SendTouchesCancelled(std::span<const TouchRef> touches, std::span<const TouchRef> allTouches)
{
    ProcessTouchEvents(touches, allTouches);
}

void SetViewTouchProcessing(const View* view, int32_t mode)
{
    // Leaving both sets first lets a view change mode, and is all that the default handling needs.
    DropViewTouchProcessing(view);
    TouchViews& views = GetTouchViews();
    if (mode == kViewTouchesIgnored)
        views.ignored.insert(view);
    else if (mode == kViewTouchesInMainView)
        views.inMainView.insert(view);
}

void DropViewTouchProcessing(const View* view)
{
    TouchViews& views = GetTouchViews();
    views.ignored.erase(view);
    views.inMainView.erase(view);
}

void SetTouchMainView(const View* view)
{
    GetTouchViews().mainView = view;
}

const View* GetTouchMainView()
{
    return GetTouchViews().mainView;
}

void ReceiveTouchesFrom(shell::TouchInjector& injector)
{
    injector.SetReceiver(&ProcessTouchEvents);
}

// The sensors are updated while the counter still has this frame's number; EndTouchFrame then
// advances it.
void ShellUpdateInput()
{
    UpdateMotionSensors();
    EndTouchFrame();
}

void InitTouchInput()
{
    TouchState& state = GetTouchState();
    state.frame = 1;
    ResetTouches(state);
    // The emulated mouse starts with nothing held.
    state.previousActiveCount = 0;
    state.previousAverage = Vector2f(0.0f, 0.0f);
    state.previousHeld[0] = state.previousHeld[1] = false;
    ClearAccelerationEvents();
}

void ShutdownTouchInput()
{
    ResetTouches(GetTouchState());
    ClearAccelerationEvents();
}

// The order matters: settle before publishing so that idle touches are right, publish before
// releasing so that ends are seen, and emulate the mouse last because it reads the new snapshot.
void EndTouchFrame()
{
    TouchState& state = GetTouchState();
    const uint32_t frame = state.frame.load(std::memory_order_relaxed);
    if (state.usedBound == 0)
    {
        // With no touch held the snapshot must still be emptied, or touches that ended last frame
        // would be reported again.
        PublishSnapshot(state);
        state.frame.store(frame + 1, std::memory_order_relaxed);
    }
    else
    {
        SettleSlots(state, frame);
        PublishSnapshot(state);
        state.frame.store(frame + 1, std::memory_order_relaxed);
        ReleaseEndedTouches(state);
    }
    EmulateMouseWithTouches(state);
    UpdateGameControllers();
}

uint32_t GetTouchCount()
{
    return GetTouchState().snapshotCount;
}

bool GetTouch(uint32_t index, Touch& touch)
{
    const TouchState& state = GetTouchState();
    if (index >= state.snapshotCount)
        return false;
    touch = state.snapshot[index].touch;
    return true;
}

// In the frame a touch ends it is still in the snapshot, so GetTouchCount may give 1 while this
// gives 0.
uint32_t GetActiveTouchCount()
{
    const TouchState& state = GetTouchState();
    uint32_t count = 0;
    for (uint32_t i = 0; i < state.snapshotCount; ++i)
    {
        const TouchSlot& entry = state.snapshot[i];
        if (entry.object != nullptr && !IsEnded(entry.touch.phase) && entry.touch.type != shell::kTouchTypeIndirect)
            ++count;
    }
    return count;
}

// The mouse emulated from touches does not count as a present device.
bool IsMousePresent()
{
    return false;
}

uint32_t GetTouchFrameCounter()
{
    return GetTouchState().frame.load(std::memory_order_relaxed);
}
