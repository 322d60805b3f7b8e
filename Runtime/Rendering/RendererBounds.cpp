/*
 * Answers bounds queries for a game object by asking its renderer, in world space or in the space
 * of the rendering transform. Both queries send failures through one helper, so the caller's box
 * is overwritten even when the result is false.
 */
#include "Runtime/Rendering/RendererBounds.h"

#include "Runtime/CoreServices/Math/Matrix4x4.h"
#include "Runtime/ObjectModel/GameObjects/GameObject.h"
#include "Runtime/ObjectModel/GameObjects/Transform.h"
#include "Runtime/Rendering/Culling/CullingGeometry.h"
#include "Runtime/Rendering/Geometry/BoundingVolumes.h"
#include "Runtime/Rendering/Renderer.h"

namespace
{
// One non-zero axis is enough: a flat quad with extent (1, 1, 0) still counts.
bool HasExtent(const AABB& bounds)
{
    return bounds.m_Extent.x != 0.0f || bounds.m_Extent.y != 0.0f || bounds.m_Extent.z != 0.0f;
}

bool Fail(AABB& bounds)
{
    bounds = kEmptyAABB;
    return false;
}
}

bool GetRendererWorldBounds(Kestrum::GameObject& gameObject, AABB& bounds)
{
    Renderer* renderer = gameObject.QueryComponent<Renderer>();
    if (renderer == nullptr)
        return Fail(bounds);
    renderer->GetWorldAABB(bounds);
    // The short circuit keeps a box that has extent; otherwise Fail clears it and supplies the
    // false.
    return HasExtent(bounds) || Fail(bounds);
}

bool GetRendererLocalBounds(Kestrum::GameObject& gameObject, AABB& bounds)
{
    Renderer* renderer = gameObject.QueryComponent<Renderer>();
    if (renderer == nullptr)
        return Fail(bounds);
    AABB local;
    renderer->GetLocalAABB(local);
    const Transform* transform = renderer->GetTransformForRendering();
    if (!HasExtent(local) || transform == nullptr)
        return Fail(bounds);
    // From the renderer's cached world placement back into its rendering transform's space.
    Matrix4x4f toTransform;
    MultiplyMatrices3x4(transform->GetWorldToLocalMatrix(), renderer->GetWorldMatrix(), toTransform);
    bounds = TransformAABB(local, toTransform);
    return true;
}
