/*
 * Builds and processes a frustum kept as eight corners in ring order, the near face at 0 to 3 and
 * the far face at 4 to 7, with corner i + 4 at the far end of the edge from corner i.
 * ComputeFrustumCorners produces that order, and slicing, bounding and clipping index by it. The
 * bounding sphere tries spheres spanned by two corners before it falls back to
 * CircumscribedSphere. Clipping sends the faces as polygons through ClipPolygonByPlane, one box
 * plane at a time, then extrudes the points that remain.
 */
#include "Runtime/Rendering/Geometry/FrustumGeometry.h"

#include "Runtime/CoreServices/Math/Matrix4x4.h"
#include "Runtime/Rendering/Geometry/Intersections.h"

#include <cmath>
#include <utility>

namespace
{
// Clip-cube corners in ring order.
constexpr float kClipCorners[8][3] = {{-1, -1, -1}, {1, -1, -1}, {1, 1, -1}, {-1, 1, -1},
                                      {-1, -1, 1},  {1, -1, 1},  {1, 1, 1},  {-1, 1, 1}};

double Determinant3(double a, double b, double c, double d, double e, double f, double g, double h, double i)
{
    return a * (e * i - f * h) - b * (d * i - f * g) + c * (d * h - e * g);
}

// Determinant of a 4x4 matrix given by rows.
double Determinant4(const double m[4][4])
{
    double result = 0.0;
    for (int column = 0; column < 4; ++column)
    {
        double minor[9];
        int k = 0;
        for (int row = 1; row < 4; ++row)
        {
            for (int c = 0; c < 4; ++c)
            {
                if (c != column)
                    minor[k++] = m[row][c];
            }
        }
        const double cofactor =
            Determinant3(minor[0], minor[1], minor[2], minor[3], minor[4], minor[5], minor[6], minor[7], minor[8]);
        // Expansion along row 0, where the sign alternates from column to column.
        result += (column % 2 == 0 ? 1.0 : -1.0) * m[0][column] * cofactor;
    }
    return result;
}
}

void ComputeFrustumCorners(const Matrix4x4f& m, Vector3f corners[8])
{
    for (int i = 0; i < 8; ++i)
    {
        const float x = kClipCorners[i][0], y = kClipCorners[i][1], z = kClipCorners[i][2];
        const float qx = m[0] * x + m[4] * y + m[8] * z + m[12];
        const float qy = m[1] * x + m[5] * y + m[9] * z + m[13];
        const float qz = m[2] * x + m[6] * y + m[10] * z + m[14];
        const float qw = m[3] * x + m[7] * y + m[11] * z + m[15];
        // The divide by w undoes the projection. Negative w is valid too, hence the absolute value
        // in the test.
        corners[i] = std::fabs(qw) > 1e-7f ? Vector3f(qx / qw, qy / qw, qz / qw) : Vector3f(0, 0, 0);
    }
}

void SliceFrustumCorners(const Vector3f corners[8], float nearFraction, float farFraction, Vector3f out[8])
{
    for (int i = 0; i < 4; ++i)
    {
        const Vector3f& nearCorner = corners[i];
        const Vector3f& farCorner = corners[i + 4];
        // A linear blend along each side edge: with near z 1 and far z 101, a fraction of 0.25
        // gives 26. out must not be the corners array, because nearCorner refers to corners[i] and
        // is read again after out[i] is written.
        out[i] = nearCorner * (1.0f - nearFraction) + farCorner * nearFraction;
        out[i + 4] = nearCorner * (1.0f - farFraction) + farCorner * farFraction;
    }
}

void FrustumBoundingSphere(const Vector3f corners[8], Vector3f& outCenter, float& outRadius)
{
    // Two near corners and two diagonally opposite far corners. In a frustum symmetric about its
    // axis, the corners left out lie at the same distances from a centre on that axis, so these
    // four are enough.
    const Vector3f q[4] = {corners[0], corners[3], corners[5], corners[7]};
    // Each row names the pair spanning a candidate sphere, then the two points it must also hold.
    // The far diagonal comes first and wins for wide frusta: with half sizes 1 near and 10 far and
    // a depth of 5, the squared radius is 200 and the near corners lie at only 27.
    const int pairs[2][4] = {{2, 3, 0, 1}, {0, 1, 2, 3}};
    for (const int* pair : pairs)
    {
        const Vector3f center = (q[pair[0]] + q[pair[1]]) * 0.5f;
        const float squaredRadius = SqrMagnitude(q[pair[0]] - center);
        if (SqrMagnitude(q[pair[2]] - center) <= squaredRadius && SqrMagnitude(q[pair[3]] - center) <= squaredRadius)
        {
            outCenter = center;
            outRadius = std::sqrt(squaredRadius);
            return;
        }
    }
    CircumscribedSphere(q, outCenter, outRadius);
}

void CircumscribedSphere(const Vector3f points[4], Vector3f& outCenter, float& outRadius)
{
    // Double precision matters because the determinants subtract large products of coordinates and
    // their squares.
    double x[4], y[4], z[4], s[4];
    for (int i = 0; i < 4; ++i)
    {
        x[i] = points[i].x;
        y[i] = points[i].y;
        z[i] = points[i].z;
        s[i] = x[i] * x[i] + y[i] * y[i] + z[i] * z[i];
    }
    auto determinant = [](const double* c0, const double* c1, const double* c2, const double* c3) {
        double m[4][4];
        for (int row = 0; row < 4; ++row)
        {
            m[row][0] = c0[row];
            m[row][1] = c1[row];
            m[row][2] = c2[row];
            // A null last column stands for a column of ones.
            m[row][3] = c3 != nullptr ? c3[row] : 1.0;
        }
        return Determinant4(m);
    };
    // In magnitude six times the volume of the tetrahedron, hence zero for coplanar or repeated
    // points; it divides everything below.
    const double a = determinant(x, y, z, nullptr);
    if (a == 0.0)
    {
        // Coplanar points lie on no single sphere: a zero-radius sphere at their centroid.
        outCenter = (points[0] + points[1] + points[2] + points[3]) * 0.25f;
        outRadius = 0.0f;
        return;
    }
    // Each point satisfies s = 2 * cx * x + 2 * cy * y + 2 * cz * z + k, where k is the squared
    // radius minus the squared length of the centre. Cramer's rule solves this by putting s in
    // place of one column at a time. For c the s column comes first instead of last, which flips
    // the sign, so k is -c / a.
    const double dx = determinant(s, y, z, nullptr);
    const double dy = determinant(x, s, z, nullptr);
    const double dz = determinant(x, y, s, nullptr);
    const double c = determinant(s, x, y, z);
    const double cx = dx * 0.5 / a, cy = dy * 0.5 / a, cz = dz * 0.5 / a;
    const double squaredRadius = cx * cx + cy * cy + cz * cz - c / a;
    outCenter = Vector3f(static_cast<float>(cx), static_cast<float>(cy), static_cast<float>(cz));
    // Rounding can push the value slightly below zero; the clamp keeps the square root from giving
    // NaN.
    outRadius = static_cast<float>(std::sqrt(squaredRadius > 0.0 ? squaredRadius : 0.0));
}

namespace
{
// A frustum face clipped by box planes: at most its four corners, one more point per plane, and
// for the caps two crossings per polygon clipped (at most 11 polygons).
constexpr int kMaxClipPolygonPoints = 32;
// Six frustum faces plus one cap for each of the first five box planes.
constexpr int kMaxClipPolygons = 11;

struct ClipPolygon
{
    Vector3f points[kMaxClipPolygonPoints];
    uint8_t count;
};

struct ClipPolygonSet
{
    ClipPolygon polygons[kMaxClipPolygons];
    int count = 0;
};

// The parameter where the ray q - t * direction (t >= 0) leaves the box; false when it misses.
bool ExitParameter(const Vector3f& q, const Vector3f& direction, const MinMaxBox& box, float& outT)
{
    const float origin[3] = {q.x, q.y, q.z};
    const float dir[3] = {-direction.x, -direction.y, -direction.z};
    const float low[3] = {box.min.x, box.min.y, box.min.z};
    const float high[3] = {box.max.x, box.max.y, box.max.z};
    // Starting tMin at 0 rejects a box lying wholly behind the ray. tMax starts finite so that
    // with a zero direction the caller's product direction * t is zero, not NaN.
    float tMin = 0.0f, tMax = 1e30f;
    for (int axis = 0; axis < 3; ++axis)
    {
        // A ray parallel to this pair of faces never crosses them, so it only matters whether it
        // starts between them; this also avoids a division by zero.
        if (std::fabs(dir[axis]) <= 1e-10f)
        {
            if (origin[axis] < low[axis] || origin[axis] > high[axis])
                return false;
            continue;
        }
        float t1 = (low[axis] - origin[axis]) / dir[axis];
        float t2 = (high[axis] - origin[axis]) / dir[axis];
        if (t1 > t2)
            std::swap(t1, t2);
        // The ray is inside the box from the latest entry to the earliest exit. For direction (0,
        // -1, 0), a y range of 0 to 10 and q at y 4, the values are -4 and 6, so the exit is at 6
        // and the extruded point has y 10.
        tMin = t1 > tMin ? t1 : tMin;
        tMax = t2 < tMax ? t2 : tMax;
        if (tMin > tMax)
            return false;
    }
    outT = tMax;
    return true;
}
}

void ClipFrustumToBoxAndExtrude(const Vector3f corners[8], const Vector3f& direction, const MinMaxBox& box,
                                dynamic_array<Vector3f>& out)
{
    static constexpr int kFaces[6][4] = {{0, 1, 2, 3}, {7, 6, 5, 4}, {0, 3, 7, 4},
                                         {1, 5, 6, 2}, {4, 5, 1, 0}, {6, 7, 3, 2}};
    // The normals point into the box, because clipping keeps the side where the signed distance is
    // zero or more.
    const Plane boxPlanes[6] = {{Vector3f(0, 1, 0), -box.min.y}, {Vector3f(0, -1, 0), box.max.y},
                                {Vector3f(1, 0, 0), -box.min.x}, {Vector3f(-1, 0, 0), box.max.x},
                                {Vector3f(0, 0, 1), -box.min.z}, {Vector3f(0, 0, -1), box.max.z}};

    // Two sets take turns as source and destination, since clipping reads its input while it
    // writes its output.
    ClipPolygonSet sets[2];
    ClipPolygonSet* current = &sets[0];
    ClipPolygonSet* next = &sets[1];
    for (const auto& face : kFaces)
    {
        ClipPolygon& polygon = current->polygons[current->count++];
        for (int i = 0; i < 4; ++i)
            polygon.points[i] = corners[face[i]];
        polygon.count = 4;
    }

    for (int p = 0; p < 6; ++p)
    {
        next->count = 0;
        Vector3f created[kMaxClipPolygonPoints];
        int createdCount = 0;
        for (int i = 0; i < current->count; ++i)
        {
            const ClipPolygon& source = current->polygons[i];
            // The result goes into the next free slot and is counted only if points remain, so the
            // slot of a vanished polygon is reused.
            ClipPolygon& clipped = next->polygons[next->count];
            if (ClipPolygonByPlane(source.points, source.count, boxPlanes[p], clipped.points, kMaxClipPolygonPoints,
                                   clipped.count, created, kMaxClipPolygonPoints, createdCount))
                ++next->count;
        }
        // The crossings made by this plane are kept as a polygon of their own, so later planes
        // clip the cut as well. After the last plane a cap would only repeat points already
        // present in the clipped faces.
        if (p < 5 && createdCount > 0 && next->count < kMaxClipPolygons)
        {
            ClipPolygon& cap = next->polygons[next->count++];
            for (int i = 0; i < createdCount; ++i)
                cap.points[i] = created[i];
            cap.count = static_cast<uint8_t>(createdCount);
        }
        std::swap(current, next);
    }

    for (int i = 0; i < current->count; ++i)
    {
        const ClipPolygon& polygon = current->polygons[i];
        for (int k = 0; k < polygon.count; ++k)
        {
            const Vector3f& q = polygon.points[k];
            float t;
            // A point that rounding has left just outside the box can miss; skipping it whole
            // keeps the output in pairs. Points shared by several polygons are appended once for
            // each.
            if (!ExitParameter(q, direction, box, t))
                continue;
            out.push_back(q);
            out.push_back(q - direction * t);
        }
    }
}
