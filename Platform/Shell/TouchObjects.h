#pragma once

#include <cstdint>
#include <memory>

namespace shell
{
// A rectangle of the window that receives touches: where it sits in the window and its size, in
// points, and whether the screen under it measures force.
struct TouchView
{
    float originX = 0.0f;
    float originY = 0.0f;
    float width = 0.0f;
    float height = 0.0f;
    // 1 unavailable, 2 available.
    int32_t forceTouchCapability = 1;
};

// The host's phases of a touch, numbered as the engine reports them.
enum TouchPhase : int32_t
{
    kTouchPhaseBegan = 0,
    kTouchPhaseMoved = 1,
    kTouchPhaseStationary = 2,
    kTouchPhaseEnded = 3,
    kTouchPhaseCancelled = 4,
};

enum TouchType : int32_t
{
    kTouchTypeDirect = 0,
    kTouchTypeIndirect = 1,
    kTouchTypeStylus = 2,
};

// One finger on the screen as the host reports it: the same object lives from the finger's first
// event to its last and is updated in place, so holders compare it by identity. Locations are in
// window points, origin top left.
struct PlatformTouch
{
    const TouchView* view = nullptr;
    float windowX = 0.0f;
    float windowY = 0.0f;
    float previousWindowX = 0.0f;
    float previousWindowY = 0.0f;
    // Seconds.
    double timestamp = 0.0;
    int32_t phase = kTouchPhaseBegan;
    int32_t tapCount = 1;
    int32_t type = kTouchTypeDirect;
    float force = 0.0f;
    float maximumPossibleForce = 0.0f;
    float majorRadius = 0.0f;
    float majorRadiusTolerance = 0.0f;
    float altitudeAngle = 0.0f;
    float azimuthAngle = 0.0f;

    // The location in a view's own points.
    float LocationX(const TouchView& in) const { return windowX - in.originX; }
    float LocationY(const TouchView& in) const { return windowY - in.originY; }
    float PreviousLocationX(const TouchView& in) const { return previousWindowX - in.originX; }
    float PreviousLocationY(const TouchView& in) const { return previousWindowY - in.originY; }
};

typedef std::shared_ptr<PlatformTouch> TouchRef;
}
