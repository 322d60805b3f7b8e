#include "Runtime/Rendering/Shadows/ShadowCasterCulling.h"

#include "Runtime/CoreServices/Logging/Assert.h"
#include "Runtime/Rendering/Shadows/ShadowMath.h"

#include <cmath>

namespace
{
constexpr float kOnPlaneDistance = 0.01f;
constexpr float kParallelEdge = 0.001f;
// The side planes in their cycle around the frustum: left, bottom, right, top.
constexpr int kSideCycle[4] = {kPlaneLeft, kPlaneBottom, kPlaneRight, kPlaneTop};

// Clip-space axis and side of each frustum plane.
constexpr int kPlaneAxis[kFrustumPlaneCount] = {0, 0, 1, 1, 2, 2};
constexpr float kPlaneSide[kFrustumPlaneCount] = {-1.0f, 1.0f, -1.0f, 1.0f, -1.0f, 1.0f};

struct CornerContext
{
    bool orthographic;
    const Matrix4x4f* clipToWorld;
    Vector3f cameraPosition;
    bool directional;
    float nearFraction;
    float farFraction;
};

// The world point of a clip-space corner; z -1 is the near face, +1 the far face.
Vector3f FrustumCorner(const CornerContext& context, float x, float y, float z)
{
    const Vector3f nearPoint = ProjectPoint(*context.clipToWorld, Vector3f(x, y, -1.0f));
    const Vector3f farPoint = ProjectPoint(*context.clipToWorld, Vector3f(x, y, 1.0f));
    const Vector3f corner = z < 0.0f ? nearPoint : farPoint;
    if (context.directional)
        return corner;
    const float fraction = z < 0.0f ? context.nearFraction : context.farFraction;
    if (context.orthographic)
        return z < 0.0f ? nearPoint : nearPoint + (farPoint - nearPoint) * fraction;
    return context.cameraPosition + (corner - context.cameraPosition) * fraction;
}

Vector3f FrustumCenter(const CornerContext& context)
{
    Vector3f sum(0, 0, 0);
    for (int corner = 0; corner < 8; ++corner)
        sum += FrustumCorner(context, (corner & 1) != 0 ? 1.0f : -1.0f, (corner & 2) != 0 ? 1.0f : -1.0f,
                             (corner & 4) != 0 ? 1.0f : -1.0f);
    return sum * 0.125f;
}

void AddPlane(const Plane& plane, Plane* planes, int& count)
{
    KS_ASSERT(count < kMaxShadowCasterPlanes);
    if (count < kMaxShadowCasterPlanes)
        planes[count++] = plane;
}
}

bool BuildShadowCasterEdgePlane(int planeA, int planeB, bool orthographic, const Matrix4x4f& clipToWorld,
                                const Vector3f& cameraPosition, bool directional, const Vector3f& light,
                                float nearFraction, float farFraction, Plane& plane)
{
    if (kPlaneAxis[planeA] == kPlaneAxis[planeB])
        return false;
    const CornerContext context{orthographic, &clipToWorld, cameraPosition, directional, nearFraction, farFraction};
    // The edge keeps the two planes' clip coordinates and runs along the third axis.
    float start[3] = {0, 0, 0};
    float end[3] = {0, 0, 0};
    const int freeAxis = 3 - kPlaneAxis[planeA] - kPlaneAxis[planeB];
    start[kPlaneAxis[planeA]] = end[kPlaneAxis[planeA]] = kPlaneSide[planeA];
    start[kPlaneAxis[planeB]] = end[kPlaneAxis[planeB]] = kPlaneSide[planeB];
    start[freeAxis] = -1.0f;
    end[freeAxis] = 1.0f;
    const Vector3f p0 = FrustumCorner(context, start[0], start[1], start[2]);
    const Vector3f p1 = FrustumCorner(context, end[0], end[1], end[2]);

    Vector3f normal;
    if (directional)
    {
        const Vector3f cross = Cross(NormalizeOrZero(p1 - p0), light);
        if (Magnitude(cross) < kParallelEdge)
            return false;
        normal = NormalizeOrZero(cross);
    }
    else
    {
        normal = NormalizeOrZero(Cross(p1 - p0, light - p0));
    }
    if (SqrMagnitude(normal) == 0.0f)
        return false;
    plane = Plane{normal, -Dot(normal, p0)};
    const Vector3f center = FrustumCenter(context);
    if (Dot(plane.normal, center) + plane.distance < 0.0f)
        plane = Plane{-plane.normal, -plane.distance};
    return true;
}

void ComputeShadowCasterCullPlanes(bool orthographic, const Plane frustum[kFrustumPlaneCount],
                                   const Matrix4x4f& clipToWorld, const Vector3f& cameraPosition, int32_t lightType,
                                   const Vector3f& lightDirectionOrPosition, Plane planes[kMaxShadowCasterPlanes],
                                   int& planeCount, const bool skip[kFrustumPlaneCount], float nearFraction,
                                   float farFraction)
{
    const bool directional = lightType == kShadowLightDirectional;
    const Vector3f& light = lightDirectionOrPosition;
    bool facing[kFrustumPlaneCount];
    bool edgeCandidate[kFrustumPlaneCount];
    planeCount = 0;
    for (int i = 0; i < kFrustumPlaneCount; ++i)
    {
        Plane plane = frustum[i];
        if (directional)
        {
            facing[i] = Dot(plane.normal, light) < 0.0f;
            edgeCandidate[i] = true;
        }
        else
        {
            const float d = Dot(plane.normal, light) + plane.distance;
            facing[i] = d > -kOnPlaneDistance;
            edgeCandidate[i] = std::fabs(d) >= kOnPlaneDistance;
            // A light just behind the plane: the plane moves back onto the light.
            if (facing[i] && d < 0.0f)
                plane.distance -= d;
        }
        if (facing[i] && (skip == nullptr || !skip[i]))
            AddPlane(plane, planes, planeCount);
    }

    auto addEdge = [&](int a, int b) {
        if (facing[a] == facing[b] || !edgeCandidate[a] || !edgeCandidate[b])
            return;
        Plane edge;
        if (BuildShadowCasterEdgePlane(a, b, orthographic, clipToWorld, cameraPosition, directional, light,
                                       nearFraction, farFraction, edge))
            AddPlane(edge, planes, planeCount);
    };
    for (int k = 0; k < 4; ++k)
        addEdge(kSideCycle[k], kSideCycle[(k + 1) % 4]);
    for (const int cap : {static_cast<int>(kPlaneNear), static_cast<int>(kPlaneFar)})
        for (const int side : kSideCycle)
            addEdge(cap, side);
}
