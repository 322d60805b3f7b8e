// The wind simulation step of tree winds: moves a wind's current strength and direction along the
// transitions that retargeting started.

#include "Runtime/Rendering/TreeWind/SpeedTreeWind.h"

#include <algorithm>

namespace
{
// How far along its window a transition is at the time, in [0, 1]; a window of no length is done.
float WindTransitionProgress(double startTime, double endTime, double time)
{
    if (endTime <= startTime)
        return 1.0f;
    return static_cast<float>(std::clamp((time - startTime) / (endTime - startTime), 0.0, 1.0));
}

Vector3f LerpWindDirection(const Vector3f& a, const Vector3f& b, float t)
{
    return a + (b - a) * t;
}
}

void SpeedTreeWind::Advance(bool simulate, double newTime)
{
    time = newTime;
    if (!simulate)
        return;

    const float strengthProgress = WindTransitionProgress(strengthStartTime, strengthEndTime, time);
    currentStrength = startStrength + (targetStrength - startStrength) * strengthProgress;

    // Through the half-way direction, so that a turn keeps the wind's length.
    const float directionProgress = WindTransitionProgress(directionStartTime, directionEndTime, time);
    Vector3f direction;
    if (SqrMagnitude(midDirection) == 0.0f)
        // A reversal has no half-way direction: pass straight through.
        direction = LerpWindDirection(startDirection, targetDirection, directionProgress);
    else if (directionProgress < 0.5f)
        direction = LerpWindDirection(startDirection, midDirection, directionProgress * 2.0f);
    else
        direction = LerpWindDirection(midDirection, targetDirection, directionProgress * 2.0f - 1.0f);
    // Halfway through a reversal the direction passes through zero: the previous one is kept then.
    const float length = Magnitude(direction);
    if (length > 0.0f)
        currentDirection = direction / length;
}
