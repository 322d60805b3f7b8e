/*
 * Places a centred collider's shape in the world and passes edits on to it. Centre and dimension
 * edits touch the engine state only once a shape exists; before that the stored value simply
 * waits.
 */
#include "Runtime/Physics/CenteredCollider.h"

#include "Runtime/ObjectModel/GameObjects/Transform.h"

void CenteredCollider::CalculateWorldFrame(const Transform& transform, Vector3f& position, Quaternionf& rotation) const
{
    position = transform.TransformPoint(m_Center);
    rotation = transform.GetRotation() * GetAxisRotation();
}

void CenteredCollider::TransformChanged(int32_t mask)
{
    ApplyTransformChange(mask, kScaleChanged | kOwnGeometryMoved);
}

void CenteredCollider::SetCenter(const Vector3f& center)
{
    m_Center = center;
    if (GetShape() != nullptr)
        TransformChanged(kCentreChanged);
}

void CenteredCollider::DimensionChanged()
{
    if (GetShape() == nullptr)
        return;
    // The shape takes its new geometry before the body's mass is updated.
    ScaleChanged();
    UpdateRigidbodyMass();
}
