/*
 * Turns a radius, height and axis number into a kit capsule that follows the object's world scale.
 * GetScaledDimensions gives the dimensions for making the shape, for rescaling it and for the
 * world bounds, so the three agree. The direction is kept apart from these, as a rotation from
 * GetAxisRotation, which is why loading and fitting to a renderer also report a transform change.
 */
#include "Runtime/Physics/CapsuleCollider.h"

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
constexpr float kMinimumDimension = 1e-5f;
constexpr float kHalfSqrt2 = 0.70710677f;

float Axis(const Vector3f& v, int32_t axis)
{
    return axis == 0 ? v.x : (axis == 1 ? v.y : v.z);
}
}

template<class TransferFunction>
void CapsuleCollider::Transfer(TransferFunction& transfer)
{
    Super::template Transfer<TransferFunction>(transfer);
    transfer.Transfer(m_Radius, "m_Radius", kMetaDebugProperty);
    transfer.Transfer(m_Height, "m_Height", kMetaDebugProperty);
    transfer.Transfer(m_Direction, "m_Direction");
    transfer.Transfer(m_Center, "m_Center");
}

IMPLEMENT_OBJECT_TRANSFER(CapsuleCollider)

int32_t CapsuleCollider::GetAxis() const
{
    // Stored data may hold any number; only 0..2 name an axis.
    return m_Direction >= 0 && m_Direction <= 2 ? m_Direction : 0;
}

void CapsuleCollider::GetScaledDimensions(float& radius, float& halfHeight) const
{
    const Vector3f scale = GetTransformRef().GetWorldScaleLossy();
    const int32_t axis = GetAxis();
    // A capsule has a single radius, so the larger scale of the two cross axes wins: for axis 1
    // these are axes 2 and 0.
    radius = m_Radius * std::max(std::fabs(Axis(scale, (axis + 1) % 3)), std::fabs(Axis(scale, (axis + 2) % 3)));
    // Takes the two caps off the height: height 2 and radius 0.5 at scale 1 leave 1, so halfHeight
    // is 0.5. A height below the diameter gives a near sphere of the full radius.
    float length = std::max(std::fabs(m_Height * Axis(scale, axis)), kMinimumDimension) - 2.0f * radius;
    length = std::max(length, kMinimumDimension);
    radius = std::max(radius, kMinimumDimension);
    halfHeight = length * 0.5f;
}

// The kit's capsule lies along x, and these quarter turns lay it on y or z. Numbers other than 1
// and 2 leave it on x, in agreement with GetAxis.
Quaternionf CapsuleCollider::GetAxisRotation() const
{
    switch (m_Direction)
    {
    case 1: return Quaternionf(0.0f, 0.0f, -kHalfSqrt2, kHalfSqrt2);
    case 2: return Quaternionf(0.0f, kHalfSqrt2, 0.0f, kHalfSqrt2);
    default: return Quaternionf::Identity();
    }
}

void CapsuleCollider::Create(const Rigidbody* ignoreRigidbody)
{
    Cleanup();
    float radius, halfHeight;
    GetScaledDimensions(radius, halfHeight);
    CreateWithGeometry(kit3d::CapsuleGeometry(radius, halfHeight), ignoreRigidbody);
}

void CapsuleCollider::ScaleChanged()
{
    kit3d::CapsuleGeometry capsule;
    if (!GetShape()->getCapsuleGeometry(capsule))
        return;
    GetScaledDimensions(capsule.radius, capsule.halfHeight);
    GetShape()->setGeometry(capsule);
}

void CapsuleCollider::SetRadius(float radius)
{
    m_Radius = radius;
    DimensionChanged();
}

void CapsuleCollider::SetHeight(float height)
{
    m_Height = height;
    DimensionChanged();
}

AABB CapsuleCollider::GetBounds()
{
    if (GetShape() == nullptr)
        return Super::GetBounds();
    float radius, halfHeight;
    GetScaledDimensions(radius, halfHeight);
    Vector3f along(0.0f, 0.0f, 0.0f);
    (GetAxis() == 0 ? along.x : (GetAxis() == 1 ? along.y : along.z)) = halfHeight;
    const Transform& transform = GetTransformRef();
    // halfHeight already includes the scale, so it just has to be turned into world space. Upright
    // with radius and halfHeight 0.5, the box extents are (0.5, 1, 0.5).
    const Vector3f w = transform.TransformDirection(along);
    return AABB(transform.TransformPoint(m_Center),
                Vector3f(std::fabs(w.x) + radius, std::fabs(w.y) + radius, std::fabs(w.z) + radius));
}

void CapsuleCollider::AwakeFromLoad(int32_t awakeMode)
{
    if (GetShape() != nullptr)
    {
        SetRadius(m_Radius);
        SetHeight(m_Height);
        SetCenter(m_Center);
        // The three setters do not cover a loaded m_Direction, so its change is reported
        // separately.
        TransformChanged(kOwnGeometryMoved);
    }
    Super::AwakeFromLoad(awakeMode);
}

void CapsuleCollider::Reset()
{
    Super::Reset();
    m_Radius = 0.5f;
    m_Height = 1.0f;
    m_Direction = 1;
    m_Center = Vector3f(0.0f, 0.0f, 0.0f);
}

void CapsuleCollider::ResetWithContext()
{
    Super::ResetWithContext();
    AABB bounds;
    if (GetGameObjectPtr() != nullptr && GetRendererLocalBounds(*GetGameObjectPtr(), bounds))
    {
        // The capsule is fitted along y, so x and z decide the radius.
        SetRadius(std::max(bounds.m_Extent.x, bounds.m_Extent.z));
        SetHeight(bounds.m_Extent.y * 2.0f);
        SetCenter(bounds.m_Center);
    }
    else
    {
        SetRadius(0.5f);
        SetHeight(1.0f);
        SetCenter(Vector3f(0.0f, 0.0f, 0.0f));
    }
    m_Direction = 1;
    // Comes after the direction is set, so that the shape is updated with the new axis.
    if (GetShape() != nullptr)
        TransformChanged(kOwnGeometryMoved);
}
