#include "Runtime/Rendering/TreeWind/SpeedTreeWind.h"

#include <algorithm>
#include <cmath>

namespace
{
bool DiffersFrom(const Vector3f& a, const Vector3f& b)
{
    return a.x != b.x || a.y != b.y || a.z != b.z;
}

// How far along its window a transition is at the time, in [0, 1]; a window of no length is done.
float TransitionProgress(double startTime, double endTime, double time)
{
    if (endTime <= startTime)
        return 1.0f;
    return static_cast<float>(std::clamp((time - startTime) / (endTime - startTime), 0.0, 1.0));
}

Vector3f Lerp(const Vector3f& a, const Vector3f& b, float t)
{
    return a + (b - a) * t;
}

// The vector scaled to length 1, or zero when it has no length.
Vector3f NormalizeOrZero(const Vector3f& v)
{
    const float length = Magnitude(v);
    return length > 0.0f ? v / length : Vector3f(0.0f, 0.0f, 0.0f);
}
}

void SpeedTreeWind::SetDirectionAndStrength(const Vector4f& directionAndStrength)
{
    const Vector3f direction(directionAndStrength.x, directionAndStrength.y, directionAndStrength.z);
    if (DiffersFrom(direction, targetDirection))
    {
        targetDirection = direction;
        startDirection = currentDirection;
        directionStartTime = time;
        midDirection = NormalizeOrZero((currentDirection + direction) / 2.0f);
        // 0 for the same direction, 1 for the opposite one.
        const float change = 1.0f - (Dot(currentDirection, direction) + 1.0f) / 2.0f;
        directionEndTime = time + directionResponse * change + directionResponse * 0.5f * (1.0f - change);
    }
    const float strength = directionAndStrength.w;
    if (strength != targetStrength)
    {
        strengthStartTime = time;
        const float change = std::fabs(strength - currentStrength);
        strengthEndTime = time + strengthResponse * change + strengthResponse * 0.5f * (1.0f - change);
        startStrength = currentStrength;
        targetStrength = strength;
    }
}

void SpeedTreeWind::Advance(bool simulate, double newTime)
{
    time = newTime;
    if (!simulate)
        return;

    const float strengthProgress = TransitionProgress(strengthStartTime, strengthEndTime, time);
    currentStrength = startStrength + (targetStrength - startStrength) * strengthProgress;

    const float directionProgress = TransitionProgress(directionStartTime, directionEndTime, time);
    Vector3f direction;
    if (SqrMagnitude(midDirection) == 0.0f)
        // A reversal has no half-way direction: pass straight through.
        direction = Lerp(startDirection, targetDirection, directionProgress);
    else if (directionProgress < 0.5f)
        direction = Lerp(startDirection, midDirection, directionProgress * 2.0f);
    else
        direction = Lerp(midDirection, targetDirection, directionProgress * 2.0f - 1.0f);
    // Passing through zero halfway through a reversal keeps the previous direction for that instant.
    const Vector3f normalized = NormalizeOrZero(direction);
    if (SqrMagnitude(normalized) > 0.0f)
        currentDirection = normalized;
}
