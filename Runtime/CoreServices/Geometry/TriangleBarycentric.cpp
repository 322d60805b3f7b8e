/*
 * Computes barycentric weights as ratios of areas after dropping one coordinate. The cross product
 * of two edges gives the doubled area in each of the three axis planes, and the largest is chosen
 * to keep the division well conditioned. The point's dropped coordinate is ignored, so a point off
 * the plane gets the weights of its projection along that axis.
 */
#include "Runtime/CoreServices/Geometry/TriangleBarycentric.h"

#include <cmath>

namespace
{
float Component(const Vector3f& v, int axis)
{
    return axis == 0 ? v.x : (axis == 1 ? v.y : v.z);
}

// Doubled signed area of the 2D triangle (p, q, r).
float DoubledArea(float p1, float p2, float q1, float q2, float r1, float r2)
{
    return (p1 - q1) * (q2 - r2) - (q1 - r1) * (p2 - q2);
}
}

bool TriangleBarycentric(const Vector3f* triangle, const Vector3f& point, Vector3f& weights)
{
    const Vector3f& p0 = triangle[0];
    const Vector3f& p1 = triangle[1];
    const Vector3f& p2 = triangle[2];
    const Vector3f normal = Cross(p1 - p0, p2 - p0);
    const float ax = std::fabs(normal.x);
    const float ay = std::fabs(normal.y);
    const float az = std::fabs(normal.z);

    // Project onto the plane where the triangle is largest; its area there is the denominator.
    int first, second;
    float denominator;
    if (ax >= ay && ax >= az)
    {
        first = 1;
        second = 2;
        denominator = normal.x;
    }
    else if (ay >= ax && ay >= az)
    {
        first = 0;
        second = 2;
        // In the (x, z) plane DoubledArea has the opposite sign to the normal's y, so the negation
        // keeps numerator and denominator consistent.
        denominator = -normal.y;
    }
    else
    {
        first = 0;
        second = 1;
        denominator = normal.z;
    }
    if (denominator == 0.0f || !std::isfinite(denominator))
    {
        weights = Vector3f(1.0f, 0.0f, 0.0f);
        return false;
    }

    const float px = Component(point, first), py = Component(point, second);
    const float ax0 = Component(p0, first), ay0 = Component(p0, second);
    const float ax1 = Component(p1, first), ay1 = Component(p1, second);
    const float ax2 = Component(p2, first), ay2 = Component(p2, second);
    const float inverse = 1.0f / denominator;
    // Each weight is the area facing its corner. For (0,0,0), (1,0,0), (0,1,0) and point
    // (0.25,0.25,0), u is 0.5 and v is 0.25, leaving 0.25. Outside the triangle at least one
    // weight is negative.
    const float u = DoubledArea(px, py, ax1, ay1, ax2, ay2) * inverse;
    const float v = DoubledArea(px, py, ax2, ay2, ax0, ay0) * inverse;
    weights = Vector3f(u, v, 1.0f - u - v);
    return true;
}
