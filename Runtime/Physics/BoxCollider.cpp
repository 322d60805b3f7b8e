/*
 * Keeps a box shape in the physics scene in step with the collider's size, centre and world scale.
 * GetScaledHalfExtents turns size and scale into the kit's half extents, both when the shape is
 * made and when the scale changes. Values loaded onto an existing shape, or taken from the
 * renderer's bounds, go through the setters so that the shape can follow.
 */
#include "Runtime/Physics/BoxCollider.h"

#include "Platform/PhysX/KitGeometry.h"
#include "Platform/PhysX/KitShape.h"
#include "Runtime/ObjectModel/GameObjects/GameObject.h"
#include "Runtime/ObjectModel/GameObjects/Transform.h"
#include "Runtime/Physics/KitConversions.h"
#include "Runtime/Rendering/RendererBounds.h"
#include "Runtime/Serialization/Transfer/TransferSlots.h"
#include "Runtime/Serialization/Transfer/ValueTypeSerializeTraits.h"

#include <algorithm>
#include <cmath>

namespace
{
constexpr float kMinimumHalfExtent = 1.1920929e-7f;
}

template<class TransferFunction>
void BoxCollider::Transfer(TransferFunction& transfer)
{
    Super::template Transfer<TransferFunction>(transfer);
    transfer.SetVersion(2);
    if constexpr (TransferFunction::kIsConvertingReader)
    {
        // Version 1 stored half sizes, so extents of 1 become a size of 2. Both fields are read
        // here, hence the early return.
        if (transfer.IsStoredVersion(1))
        {
            Vector3f extents = m_Size * 0.5f;
            transfer.Transfer(extents, "m_Extents");
            m_Size = extents * 2.0f;
            transfer.Transfer(m_Center, "m_Center");
            return;
        }
    }
    transfer.Transfer(m_Size, "m_Size", kMetaDebugProperty);
    transfer.Transfer(m_Center, "m_Center");
}

IMPLEMENT_OBJECT_TRANSFER(BoxCollider)

Vector3f BoxCollider::GetScaledHalfExtents() const
{
    const Vector3f scale = GetTransformRef().GetWorldScaleLossy();
    const auto half = [](float s, float size) {
        // fabs keeps a mirrored scale positive: scale -2 with size 1 gives 1. The floor keeps a
        // zero scale or size from giving a box with no thickness.
        const float h = std::fabs(s * size * 0.5f);
        return h > kMinimumHalfExtent ? h : kMinimumHalfExtent;
    };
    return Vector3f(half(scale.x, m_Size.x), half(scale.y, m_Size.y), half(scale.z, m_Size.z));
}

void BoxCollider::Create(const Rigidbody* ignoreRigidbody)
{
    Cleanup();
    CreateWithGeometry(kit3d::BoxGeometry(ToKit(GetScaledHalfExtents())), ignoreRigidbody);
}

void BoxCollider::ScaleChanged()
{
    kit3d::BoxGeometry box;
    if (!GetShape()->getBoxGeometry(box))
        return;
    box.halfExtents = ToKit(GetScaledHalfExtents());
    GetShape()->setGeometry(box);
}

void BoxCollider::SetSize(const Vector3f& size)
{
    m_Size = size;
    DimensionChanged();
}

void BoxCollider::AwakeFromLoad(int32_t awakeMode)
{
    // With a shape already made, loaded values are in the fields but not yet in the shape; the
    // setters pass them on.
    if (GetShape() != nullptr)
    {
        SetSize(m_Size);
        SetCenter(m_Center);
    }
    Super::AwakeFromLoad(awakeMode);
}

void BoxCollider::Reset()
{
    Super::Reset();
    m_Center = Vector3f(0.0f, 0.0f, 0.0f);
    m_Size = Vector3f(1.0f, 1.0f, 1.0f);
}

void BoxCollider::ResetWithContext()
{
    Super::ResetWithContext();
    AABB bounds;
    if (GetGameObjectPtr() != nullptr && GetRendererLocalBounds(*GetGameObjectPtr(), bounds))
    {
        // m_Extent is half the box's width, hence the doubling.
        SetSize(bounds.m_Extent * 2.0f);
        SetCenter(bounds.m_Center);
        return;
    }
    SetSize(Vector3f(1.0f, 1.0f, 1.0f));
    SetCenter(Vector3f(0.0f, 0.0f, 0.0f));
}
