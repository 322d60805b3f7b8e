#pragma once

#include "Platform/Shell/ViewTree.h"

#include <cstdint>
#include <memory>

namespace shell
{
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
// window points, origin top left; the view is the one the finger came down on.
struct PlatformTouch
{
    const View* view = nullptr;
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

    // The location and the previous location in a view's own points.
    void Location(const View& in, float& x, float& y) const { InView(in, windowX, windowY, x, y); }
    void PreviousLocation(const View& in, float& x, float& y) const
    {
        InView(in, previousWindowX, previousWindowY, x, y);
    }

private:
    static void InView(const View& in, float windowPointX, float windowPointY, float& x, float& y)
    {
        double originX = 0, originY = 0;
        in.OriginInRoot(originX, originY);
        x = static_cast<float>(windowPointX - originX);
        y = static_cast<float>(windowPointY - originY);
    }
};

typedef std::shared_ptr<PlatformTouch> TouchRef;
}
