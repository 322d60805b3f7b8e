/*
 * Measures, transforms and tests axis-aligned boxes, held either as a centre with half sizes
 * (AABB) or as two corners (MinMaxBox). The plain sphere tests go through ClosestPointOnAABB and
 * compare squared distances, so they need no square root. A box placed by a matrix is tested by
 * carrying the sphere into the box's space, except under non-uniform scale, where a sphere would
 * not stay a sphere and the box's face directions are tested in world space instead. The functions
 * share no mutable state.
 */
#include "Runtime/Rendering/Geometry/BoundingVolumes.h"

#include "Runtime/CoreServices/Math/Matrix3x3.h"
#include "Runtime/CoreServices/Math/Matrix4x4.h"
#include "Runtime/CoreServices/Math/Rotations.h"
#include "Runtime/Rendering/Culling/CullingGeometry.h"

#include <algorithm>
#include <cmath>
#include <limits>

const AABB kEmptyAABB(Vector3f(0, 0, 0), Vector3f(0, 0, 0));

namespace
{
Vector3f Abs(const Vector3f& v)
{
    return Vector3f(std::fabs(v.x), std::fabs(v.y), std::fabs(v.z));
}

Vector3f Min(const Vector3f& a, const Vector3f& b)
{
    return Vector3f(std::min(a.x, b.x), std::min(a.y, b.y), std::min(a.z, b.z));
}

Vector3f Max(const Vector3f& a, const Vector3f& b)
{
    return Vector3f(std::max(a.x, b.x), std::max(a.y, b.y), std::max(a.z, b.z));
}

Vector3f Multiply(const Matrix3x3f& m, const Vector3f& v)
{
    return Vector3f(m.Get(0, 0) * v.x + m.Get(0, 1) * v.y + m.Get(0, 2) * v.z,
                    m.Get(1, 0) * v.x + m.Get(1, 1) * v.y + m.Get(1, 2) * v.z,
                    m.Get(2, 0) * v.x + m.Get(2, 1) * v.y + m.Get(2, 2) * v.z);
}

// Row i of the result is the sum over the axes of |m(i, j)| times extent j.
Vector3f AbsMultiply(const Matrix3x3f& m, const Vector3f& e)
{
    // Taking absolute values picks, for each result axis, the corner reaching farthest, which
    // gives the half size of the tightest box around the turned one. A turn of 45 degrees about z
    // takes extents (1, 1, 1) to about (1.414, 1.414, 1).
    return Vector3f(std::fabs(m.Get(0, 0)) * e.x + std::fabs(m.Get(0, 1)) * e.y + std::fabs(m.Get(0, 2)) * e.z,
                    std::fabs(m.Get(1, 0)) * e.x + std::fabs(m.Get(1, 1)) * e.y + std::fabs(m.Get(1, 2)) * e.z,
                    std::fabs(m.Get(2, 0)) * e.x + std::fabs(m.Get(2, 1)) * e.y + std::fabs(m.Get(2, 2)) * e.z);
}

Vector3f TransformPointAffine(const Matrix4x4f& m, const Vector3f& p)
{
    // Elements are stored column by column, so 12 to 14 are the translation. The bottom row is
    // ignored and there is no divide by w, so a projection matrix does not give projected points
    // here.
    return Vector3f(m[0] * p.x + m[4] * p.y + m[8] * p.z + m[12], m[1] * p.x + m[5] * p.y + m[9] * p.z + m[13],
                    m[2] * p.x + m[6] * p.y + m[10] * p.z + m[14]);
}

Vector3f Column(const Matrix4x4f& m, int column)
{
    return Vector3f(m.Get(0, column), m.Get(1, column), m.Get(2, column));
}

float Component(const Vector3f& v, int axis)
{
    return axis == 0 ? v.x : (axis == 1 ? v.y : v.z);
}
}

float SqrDistancePointAABB(const Vector3f& point, const AABB& box)
{
    float squared;
    ClosestPointOnAABB(point, box, squared);
    return squared;
}

Vector3f ClosestPointOnAABB(const Vector3f& point, const AABB& box, float& outSqrDistance)
{
    // Relative to the centre, each axis has the symmetric range from -extent to extent.
    const Vector3f local = point - box.m_Center;
    float clamped[3] = {local.x, local.y, local.z};
    outSqrDistance = 0.0f;
    for (int axis = 0; axis < 3; ++axis)
    {
        const float extent = Component(box.m_Extent, axis);
        // The excess keeps its sign, so subtracting it lands exactly on the crossed face. With
        // extents of 1 and a local point (3, 0, -2), the excesses are 2, 0 and -1, the clamped
        // point is (1, 0, -1) and the squared distance is 5.
        float excess = 0.0f;
        if (clamped[axis] < -extent)
            excess = clamped[axis] + extent;
        else if (clamped[axis] > extent)
            excess = clamped[axis] - extent;
        clamped[axis] -= excess;
        outSqrDistance += excess * excess;
    }
    // Returning the input itself avoids the rounding of subtracting the centre and adding it back.
    if (outSqrDistance == 0.0f)
        return point;
    return Vector3f(clamped[0], clamped[1], clamped[2]) + box.m_Center;
}

void GetAABBCorners(const AABB& box, Vector3f corners[8])
{
    const Vector3f low = box.m_Center - box.m_Extent;
    const Vector3f high = box.m_Center + box.m_Extent;
    // This is bit order, not ring order: corners 2 and 3 are swapped compared with
    // GetMinMaxBoxCorners, so the two arrays are not interchangeable.
    for (int i = 0; i < 8; ++i)
        corners[i] = Vector3f((i & 1) ? high.x : low.x, (i & 2) ? high.y : low.y, (i & 4) ? high.z : low.z);
}

void GetMinMaxBoxCorners(const MinMaxBox& box, Vector3f corners[8])
{
    const Vector3f& a = box.min;
    const Vector3f& b = box.max;
    const float z[2] = {a.z, b.z};
    for (int face = 0; face < 2; ++face)
    {
        corners[face * 4 + 0] = Vector3f(a.x, a.y, z[face]);
        corners[face * 4 + 1] = Vector3f(b.x, a.y, z[face]);
        corners[face * 4 + 2] = Vector3f(b.x, b.y, z[face]);
        corners[face * 4 + 3] = Vector3f(a.x, b.y, z[face]);
    }
}

AABB TransformAABBByRotation(const AABB& box, const Vector3f& position, const Quaternionf& rotation)
{
    Matrix3x3f r;
    QuaternionToMatrix(rotation, r);
    return AABB(Multiply(r, box.m_Center) + position, AbsMultiply(r, box.m_Extent));
}

AABB InverseTransformAABB(const AABB& box, const Vector3f& position, const Quaternionf& rotation)
{
    Matrix3x3f r;
    // Negating the vector part inverts the rotation only for a unit quaternion. The position is
    // subtracted before turning, because the forward transform turns first and moves second.
    QuaternionToMatrix(Quaternionf(-rotation.x, -rotation.y, -rotation.z, rotation.w), r);
    return AABB(Multiply(r, box.m_Center - position), AbsMultiply(r, box.m_Extent));
}

AABB TransformAABBByCorners(const AABB& box, const Matrix4x4f& matrix)
{
    Vector3f corners[8];
    GetAABBCorners(box, corners);
    Vector3f low = TransformPointAffine(matrix, corners[0]);
    Vector3f high = low;
    for (int i = 1; i < 8; ++i)
    {
        const Vector3f p = TransformPointAffine(matrix, corners[i]);
        low = Min(low, p);
        high = Max(high, p);
    }
    return AABB((low + high) * 0.5f, (high - low) * 0.5f);
}

MinMaxBox TransformMinMaxBox(const MinMaxBox& box, const Matrix4x4f& matrix)
{
    constexpr float kInfinity = std::numeric_limits<float>::infinity();
    // The inverted infinite box makes the first corner set both bounds.
    MinMaxBox result{Vector3f(kInfinity, kInfinity, kInfinity), Vector3f(-kInfinity, -kInfinity, -kInfinity)};
    Vector3f corners[8];
    GetMinMaxBoxCorners(box, corners);
    for (const Vector3f& corner : corners)
    {
        const Vector3f p = TransformPointAffine(matrix, corner);
        result.min = Min(result.min, p);
        result.max = Max(result.max, p);
    }
    return result;
}

bool AABBInsideAABB(const AABB& a, const AABB& b)
{
    const Vector3f aMin = a.m_Center - a.m_Extent, aMax = a.m_Center + a.m_Extent;
    const Vector3f bMin = b.m_Center - b.m_Extent, bMax = b.m_Center + b.m_Extent;
    return aMin.x >= bMin.x && aMin.y >= bMin.y && aMin.z >= bMin.z && aMax.x <= bMax.x && aMax.y <= bMax.y &&
           aMax.z <= bMax.z;
}

bool AABBOverlapStrict(const AABB& a, const AABB& b)
{
    // Boxes overlap on an axis when their centres are closer than the sum of the half sizes.
    // Centres 2 apart with half sizes of 1 give 2 < 2, so touching fails here but passes in
    // AABBOverlap. Two identical boxes of zero size do not overlap here either.
    const Vector3f d = Abs(a.m_Center - b.m_Center);
    const Vector3f e = a.m_Extent + b.m_Extent;
    return d.x < e.x && d.y < e.y && d.z < e.z;
}

bool AABBOverlap(const AABB& a, const AABB& b)
{
    const Vector3f d = Abs(a.m_Center - b.m_Center);
    const Vector3f e = a.m_Extent + b.m_Extent;
    return d.x <= e.x && d.y <= e.y && d.z <= e.z;
}

bool MinMaxBoxOverlap(const MinMaxBox& a, const MinMaxBox& b)
{
    if (a.min.x > b.max.x || a.min.y > b.max.y || a.min.z > b.max.z)
        return false;
    if (a.max.x < b.min.x || a.max.y < b.min.y || a.max.z < b.min.z)
        return false;
    return true;
}

bool MinMaxBoxIntersection(const MinMaxBox& a, const MinMaxBox& b, MinMaxBox& out)
{
    if (!MinMaxBoxOverlap(a, b))
        return false;
    // Boxes that only touch give a result with zero thickness. out may be a or b, since the
    // minimum and maximum are computed independently.
    out.min = Max(a.min, b.min);
    out.max = Min(a.max, b.max);
    return true;
}

bool SphereAABBOverlap(const AABB& box, const Vector3f& center, float radius)
{
    // The strict comparison means a zero radius never overlaps, even with the centre inside the
    // box.
    return SqrDistancePointAABB(center, box) < radius * radius;
}

namespace
{
// The sheared case: a box whose axes are scaled unevenly and need not be orthogonal.
bool SphereNonUniformBoxOverlap(const AABB& box, const Matrix4x4f& m, const Vector3f& center, float radius)
{
    const Vector3f d = center - TransformPointAffine(m, box.m_Center);
    // A box centre inside the sphere settles the answer without working out any axes.
    if (SqrMagnitude(d) < radius * radius)
        return true;

    Vector3f axes[3];
    Vector3f units[3];
    float lengths[3];
    for (int j = 0; j < 3; ++j)
    {
        axes[j] = Column(m, j);
        lengths[j] = Magnitude(axes[j]);
        // A collapsed axis stays zero rather than being divided by its zero length.
        units[j] = lengths[j] != 0.0f ? axes[j] / lengths[j] : axes[j];
    }
    // The largest cosine between two axes; up to 1e-4 the axes count as perpendicular and no
    // inverse is needed.
    const float shear = std::max(
        {std::fabs(Dot(units[0], units[1])), std::fabs(Dot(units[1], units[2])), std::fabs(Dot(units[2], units[0]))});
    const bool orthogonal = shear <= 1e-4f;
    float halfSizes[3];
    if (!orthogonal)
    {
        // The face normals of the sheared box are the rows of the inverse of the unit axes.
        Matrix3x3f inverse;
        inverse.SetAxes(units[0], units[1], units[2]);
        inverse.Invert();
        for (int j = 0; j < 3; ++j)
        {
            const Vector3f row(inverse.Get(j, 0), inverse.Get(j, 1), inverse.Get(j, 2));
            const float length = Magnitude(row);
            // A degenerate normal becomes zero, which makes its half size and gap zero, so that
            // direction can never separate the sphere from the box.
            units[j] = length > 1e-5f ? row / length : Vector3f(0, 0, 0);
            // The half thickness is measured along the face normal, not along the edge: an axis of
            // length 2 leaning 45 degrees from the normal, with extent 1, gives about 1.414.
            halfSizes[j] = Component(box.m_Extent, j) * Dot(axes[j], units[j]);
        }
    }
    else
    {
        for (int j = 0; j < 3; ++j)
            halfSizes[j] = Component(box.m_Extent, j) * lengths[j];
    }
    float gaps[3];
    for (int j = 0; j < 3; ++j)
        gaps[j] = std::max(0.0f, std::fabs(Dot(d, units[j])) - std::fabs(halfSizes[j]));
    // Gaps along oblique normals cannot be summed as squares. The largest one is a lower bound of
    // the distance, so false means truly apart, while a sphere near an edge or corner may be
    // reported as overlapping without touching.
    if (!orthogonal)
        return std::max({gaps[0], gaps[1], gaps[2]}) < radius;
    // Perpendicular gaps combine by Pythagoras: gaps of 3 and 4 mean a distance of 5, so a radius
    // of 5 does not overlap.
    return gaps[0] * gaps[0] + gaps[1] * gaps[1] + gaps[2] * gaps[2] < radius * radius;
}
}

bool SphereTransformedBoxOverlap(const AABB& box, const Matrix4x4f& matrix, uint32_t transformFlags,
                                 const Vector3f& center, float radius)
{
    if (transformFlags & 2u)
        return SphereNonUniformBoxOverlap(box, matrix, center, radius);

    const Vector3f a0 = Column(matrix, 0);
    const float length = Magnitude(a0);
    // The first column's length stands for all three, as the scale is uniform here. The dot
    // products below carry the scale twice, hence the factor f * f: with scale 2, an offset of 6
    // along x gives 12, times 0.25 is 3 in box space, and a radius of 2 becomes 1.
    const float f = transformFlags != 0 && length != 0.0f ? 1.0f / length : 1.0f;
    const Vector3f d = center - Vector3f(matrix[12], matrix[13], matrix[14]);
    const Vector3f local = Vector3f(Dot(d, a0), Dot(d, Column(matrix, 1)), Dot(d, Column(matrix, 2))) * (f * f);
    const float localRadius = radius * f;
    return SqrDistancePointAABB(local, box) < localRadius * localRadius;
}
