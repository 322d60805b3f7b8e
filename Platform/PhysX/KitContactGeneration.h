#pragma once

#include "Platform/PhysX/KitGeometry.h"

#include <cstdint>

// Contact points between two convex primitives (boxes, spheres, capsules) at their world poses.
namespace kit3d
{
struct ManifoldPoint
{
    // Midway between the two surfaces.
    Vec3 position;
    // Negative when the shapes overlap.
    float separation = 0.0f;
};

struct Manifold
{
    static constexpr uint32_t kMaxPoints = 4;
    // From the first shape towards the second.
    Vec3 normal;
    ManifoldPoint points[kMaxPoints];
    uint32_t pointCount = 0;

    void add(const Vec3& position, float separation);
};

// Fills the manifold with the points closer than margin (separation below it); false when the
// shapes are farther apart or a kind is not supported.
bool GenerateContacts(const GeometryHolder& geometry0, const Transform& pose0, const GeometryHolder& geometry1,
                      const Transform& pose1, float margin, Manifold& manifold);
}
