/*
 * Starts the wind's transitions towards a new direction and strength. The current values are not
 * moved here: start value, target and a time window beginning at lastTime are recorded for the
 * step to follow.
 */
#include "Runtime/Rendering/TreeWind/SpeedTreeWind.h"

#include <cmath>

namespace
{
bool DiffersFrom(const Vector3f& a, const Vector3f& b)
{
    return a.x != b.x || a.y != b.y || a.z != b.z;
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
    const Vector3f target(directionAndStrength.x, directionAndStrength.y, directionAndStrength.z);
    if (DiffersFrom(target, directionKey2))
    {
        directionKey2 = target;
        // Starts from the direction reached so far, so a new target in the middle of a turn causes
        // no jump.
        directionKey0 = direction;
        directionStart = lastTime;
        directionKey1 = NormalizeOrZero((direction + target) / 2.0f);
        // 0 for the same direction, 1 for the opposite one.
        const float change = 1.0f - (Dot(direction, target) + 1.0f) / 2.0f;
        // With a response of 1 second a quarter turn has change 0.5 and takes 0.5 + 0.25 = 0.75
        // seconds.
        directionEnd = lastTime + directionResponse * change + directionResponse * 0.5f * (1.0f - change);
    }
    const float targetStrength = directionAndStrength.w;
    if (targetStrength != strengthTarget)
    {
        strengthStart = lastTime;
        const float change = std::fabs(targetStrength - strength);
        strengthEnd = lastTime + strengthResponse * change + strengthResponse * 0.5f * (1.0f - change);
        strengthPrevious = strength;
        strengthTarget = targetStrength;
    }
}
