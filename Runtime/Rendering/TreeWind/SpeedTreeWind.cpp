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
