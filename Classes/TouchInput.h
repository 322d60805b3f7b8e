#pragma once

#include "Platform/Shell/TouchInjector.h"
#include "Platform/Shell/TouchObjects.h"
#include "Runtime/CoreServices/Math/Vector2.h"

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <span>

// The touch record scripts receive, copied whole: 14 fields of four bytes, packed.
struct Touch
{
    int32_t fingerId;
    // Screen pixels, origin bottom left.
    Vector2f position;
    // Points in the coordinate view, origin top left.
    Vector2f rawPosition;
    // Pixels moved over this frame's events.
    Vector2f deltaPosition;
    // Seconds between the touch's events, summed over this frame's events.
    float deltaTime;
    int32_t tapCount;
    int32_t phase;
    int32_t type;
    float pressure;
    float maximumPossiblePressure;
    float radius;
    float radiusVariance;
    float altitudeAngle;
    float azimuthAngle;
};
static_assert(sizeof(Touch) == 68, "the touch record is 68 packed bytes");

constexpr int32_t kMaxTouchCount = 128;

// Converts a location in the view's points into screen pixels with the origin at the bottom left.
// A view without an area gives (0, 0) rather than a division by zero.
Vector2f TouchLocationToPixels(float x, float y, const shell::View& view);

// Host-facing. The four are one: each touch carries its own phase. `touches` are those of the
// event, `allTouches` every touch the host still holds.
void SendTouchesBegan(std::span<const shell::TouchRef> touches, std::span<const shell::TouchRef> allTouches);
void SendTouchesMoved(std::span<const shell::TouchRef> touches, std::span<const shell::TouchRef> allTouches);
void SendTouchesEnded(std::span<const shell::TouchRef> touches, std::span<const shell::TouchRef> allTouches);
void SendTouchesCancelled(std::span<const shell::TouchRef> touches, std::span<const shell::TouchRef> allTouches);
void ProcessTouchEvents(std::span<const shell::TouchRef> touches, std::span<const shell::TouchRef> allTouches);

enum ViewTouchProcessing : int32_t
{
    kViewTouchesIgnored = 0,
    kViewTouchesInMainView = 1,
};
// Mode 0: touches on the view are ignored; 1: they are measured in the main view; any other mode
// gives the default handling. The view must be dropped before it goes away.
void SetViewTouchProcessing(const shell::View* view, int32_t mode);
void DropViewTouchProcessing(const shell::View* view);
// The view the game is drawn in; main-view-relative touches are measured in it.
void SetTouchMainView(const shell::View* view);
const shell::View* GetTouchMainView();

// Makes the injector's touches this module's input.
void ReceiveTouchesFrom(shell::TouchInjector& injector);

// Engine-facing.
void InitTouchInput();
void ShutdownTouchInput();
// Settles the live table, publishes the frame's snapshot, frees ended touches, then emulates the
// mouse and polls the game controllers. Once per frame, before the player loop.
void EndTouchFrame();
uint32_t GetTouchCount();
// False when the index is not below the touch count.
bool GetTouch(uint32_t index, Touch& touch);
// Snapshot touches that are held and direct or stylus.
uint32_t GetActiveTouchCount();
bool IsMousePresent();
// The current touch frame; read from the sensor thread too.
uint32_t GetTouchFrameCounter();
// The frame's input step: the motion sensors, then the touch frame.
void ShellUpdateInput();

namespace touch_internal
{
// One entry of the live table or of the snapshot.
struct TouchSlot
{
    Touch touch;
    shell::TouchRef object;
    uint32_t frame;
    double timestamp;
    int32_t pendingPhase;
};

// The module's state; one process-wide instance, main thread only except for the frame counter.
struct TouchState
{
    TouchSlot slots[kMaxTouchCount];
    uint32_t usedBound = 0;
    std::atomic<uint32_t> frame{0};
    TouchSlot snapshot[kMaxTouchCount];
    uint32_t snapshotCount = 0;
    // Mouse emulation, kept across frames.
    uint32_t previousActiveCount = 0;
    Vector2f previousAverage = Vector2f(0.0f, 0.0f);
    bool previousHeld[2] = {false, false};
};

TouchState& GetTouchState();
// Mouse buttons, mouse position and GUI mouse events from the published snapshot.
void EmulateMouseWithTouches(TouchState& state);
}
