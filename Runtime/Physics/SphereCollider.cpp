/*
 * Keeps a physics sphere in step with a radius, a centre and the world scale of the game object.
 * Create, ScaleChanged and GetBounds take their size from GetScaledRadius, so shape and bounds
 * agree. The setters store a value and then push it to the shape, which is why loading and
 * ResetWithContext go through them, while Reset writes the bare fields.
 */
#include "Runtime/Physics/SphereCollider.h"

#include "Platform/PhysX/KitGeometry.h"
#include "Platform/PhysX/KitShape.h"
#include "Runtime/ObjectModel/GameObjects/GameObject.h"
#include "Runtime/ObjectModel/GameObjects/Transform.h"
#include "Runtime/Rendering/RendererBounds.h"
#include "Runtime/Serialization/Transfer/TransferSlots.h"
#include "Runtime/Serialization/Transfer/ValueTypeSerializeTraits.h"

#include <algorithm>
#include <cmath>

namespace
{
constexpr float kMinimumRadius = 1e-5f;
}

template<class TransferFunction>
void SphereCollider::Transfer(TransferFunction& transfer)
{
    Super::template Transfer<TransferFunction>(transfer);
    transfer.SetVersion(2);
    transfer.Transfer(m_Radius, "m_Radius", kMetaDebugProperty);
    transfer.Transfer(m_Center, "m_Center");
}

IMPLEMENT_OBJECT_TRANSFER(SphereCollider)

float SphereCollider::GetScaledRadius() const
{
    const Vector3f scale = GetTransformRef().GetWorldScaleLossy();
    // A sphere cannot become an ellipsoid, so the largest absolute axis wins: radius 0.5 under
    // scale (1, -3, 2) gives 1.5. A zero scale or radius ends at kMinimumRadius.
    const float largest = std::max({std::fabs(scale.x), std::fabs(scale.y), std::fabs(scale.z)});
    return std::max(std::fabs(m_Radius * largest), kMinimumRadius);
}

void SphereCollider::Create(const Rigidbody* ignoreRigidbody)
{
    Cleanup();
    CreateWithGeometry(kit3d::SphereGeometry(GetScaledRadius()), ignoreRigidbody);
}

void SphereCollider::ScaleChanged()
{
    kit3d::SphereGeometry sphere;
    if (!GetShape()->getSphereGeometry(sphere))
        return;
    sphere.radius = GetScaledRadius();
    GetShape()->setGeometry(sphere);
}

void SphereCollider::SetRadius(float radius)
{
    m_Radius = radius;
    DimensionChanged();
}

AABB SphereCollider::GetBounds()
{
    if (GetShape() == nullptr)
        return Super::GetBounds();
    const float radius = GetScaledRadius();
    return AABB(GetTransformRef().TransformPoint(m_Center), Vector3f(radius, radius, radius));
}

void SphereCollider::AwakeFromLoad(int32_t awakeMode)
{
    // The loaded fields are sent through the setters so that an existing shape picks them up.
    if (GetShape() != nullptr)
    {
        SetRadius(m_Radius);
        SetCenter(m_Center);
    }
    Super::AwakeFromLoad(awakeMode);
}

void SphereCollider::Reset()
{
    Super::Reset();
    m_Radius = 0.5f;
    m_Center = Vector3f(0.0f, 0.0f, 0.0f);
}

void SphereCollider::ResetWithContext()
{
    Super::ResetWithContext();
    AABB bounds;
    if (GetGameObjectPtr() != nullptr && GetRendererLocalBounds(*GetGameObjectPtr(), bounds))
    {
        // The extents are half sizes, so the largest one is already a radius: (0.5, 1, 0.25) gives
        // 1. They are local, and the scale is applied later by GetScaledRadius.
        SetRadius(std::max({bounds.m_Extent.x, bounds.m_Extent.y, bounds.m_Extent.z}));
        SetCenter(bounds.m_Center);
        return;
    }
    SetRadius(0.5f);
    SetCenter(Vector3f(0.0f, 0.0f, 0.0f));
}
