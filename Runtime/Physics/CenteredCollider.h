#pragma once

#include "Runtime/Physics/Collider.h"

// What the box, sphere and capsule colliders share: a centre in the game object's local space at
// which their frame sits, and how a changed dimension reaches the shape. It is no class of its
// own to the engine: the kinds register with Collider as their base.
class CenteredCollider : public Collider
{
public:
    CenteredCollider(MemoryLabel label, ObjectCreationMode mode) : Collider(label, mode) {}

    void CalculateWorldFrame(const Transform& transform, Vector3f& position, Quaternionf& rotation) const override;
    void TransformChanged(int32_t mask) override;

    // Moves the shape with the centre.
    void SetCenter(const Vector3f& center);
    const Vector3f& GetCenter() const { return m_Center; }
    // The turn from the transform's frame to the shape's; none but the capsule's.
    virtual Quaternionf GetAxisRotation() const { return Quaternionf::Identity(); }

protected:
    // A dimension setter stored its value: the shape takes the new geometry, the body its mass.
    void DimensionChanged();

    Vector3f m_Center = Vector3f(0.0f, 0.0f, 0.0f);
};
