#include "Runtime/Physics2D/PolygonValidation2D.h"

#include "Runtime/Physics2D/Physics2DMath.h"

#include <cmath>

namespace
{
constexpr int kMaxPolygonPoints = 8;
// Box2D welds points closer than half its linear slop (0.0025).
constexpr float kWeldDistanceSquared = 6.25e-6f;
constexpr float kFloatEpsilon = 1.1920929e-7f;

float Cross(const Vector2f& a, const Vector2f& b)
{
    return a.x * b.y - a.y * b.x;
}

// Keeps each point unless it lies within the weld distance of a point kept before it.
int WeldPoints(const Vector2f* points, int count, Vector2f* kept)
{
    int keptCount = 0;
    for (int i = 0; i < count; ++i)
    {
        bool unique = true;
        for (int j = 0; j < keptCount && unique; ++j)
            unique = !(SqrMagnitude(points[i] - kept[j]) < kWeldDistanceSquared);
        if (unique)
            kept[keptCount++] = points[i];
    }
    return keptCount;
}

// Gift wrapping from the right-most point (the lowest of equals), counter-clockwise. Returns the
// hull's point count, or 0 when it does not close within the maximum.
int WrapHull(const Vector2f* points, int count, Vector2f* hull)
{
    int start = 0;
    for (int i = 1; i < count; ++i)
    {
        if (points[i].x > points[start].x || (points[i].x == points[start].x && points[i].y < points[start].y))
            start = i;
    }
    int hullCount = 0;
    int current = start;
    for (;;)
    {
        if (hullCount == kMaxPolygonPoints)
            return 0;
        hull[hullCount++] = points[current];
        int candidate = 0;
        for (int j = 1; j < count; ++j)
        {
            if (candidate == current)
            {
                candidate = j;
                continue;
            }
            const Vector2f r = points[candidate] - points[current];
            const Vector2f v = points[j] - points[current];
            const float c = Cross(r, v);
            if (c < 0.0f || (c == 0.0f && SqrMagnitude(v) > SqrMagnitude(r)))
                candidate = j;
        }
        current = candidate;
        if (current == start)
            return hullCount;
    }
}
}

bool IsValidPolygon2D(const Vector2f* points, int count)
{
    if (count < 3 || count > kMaxPolygonPoints)
        return false;
    // The hull would pass a non-finite point over and make a polygon of the others.
    for (int i = 0; i < count; ++i)
    {
        if (!IsFinite(points[i]))
            return false;
    }
    Vector2f kept[kMaxPolygonPoints];
    const int keptCount = WeldPoints(points, count, kept);
    if (keptCount < 3)
        return false;
    Vector2f hull[kMaxPolygonPoints];
    const int hullCount = WrapHull(kept, keptCount, hull);
    if (hullCount < 3)
        return false;
    float area = 0.0f;
    // Box2D measures the area from the first hull point; far from the origin the two sums differ
    // in float, and Box2D's must pass too.
    float areaFromFirst = 0.0f;
    for (int i = 0; i < hullCount; ++i)
    {
        const Vector2f& from = hull[i];
        const Vector2f& to = hull[(i + 1) % hullCount];
        if (!(SqrMagnitude(to - from) > kFloatEpsilon * kFloatEpsilon))
            return false;
        area += Cross(from, to);
        areaFromFirst += Cross(from - hull[0], to - hull[0]);
    }
    area *= 0.5f;
    areaFromFirst *= 0.5f;
    if (!std::isfinite(area) || !std::isfinite(areaFromFirst))
        return false;
    return area > kFloatEpsilon && areaFromFirst > kFloatEpsilon;
}
