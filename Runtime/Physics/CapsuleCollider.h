#pragma once

#include "Runtime/Physics/CenteredCollider.h"

// A capsule of m_Radius and total m_Height along the local axis m_Direction (0 X, 1 Y, 2 Z; any
// other value is taken as X), around m_Center.
class CapsuleCollider : public CenteredCollider
{
public:
    // The engine knows the kind as a collider.
    typedef Collider Super;
    static constexpr int32_t kClassID = 136;
    static constexpr char kClassName[] = "CapsuleCollider";

    CapsuleCollider(MemoryLabel label, ObjectCreationMode mode) : CenteredCollider(label, mode) {}
    int32_t GetDynamicClassID() const override { return kClassID; }
    void AwakeFromLoad(int32_t awakeMode) override;
    void Reset() override;
    void ResetWithContext() override;
    DECLARE_OBJECT_TRANSFER()

    void Create(const Rigidbody* ignoreRigidbody) override;
    void ScaleChanged() override;
    AABB GetBounds() override;

    void SetRadius(float radius);
    void SetHeight(float height);
    float GetRadius() const { return m_Radius; }
    float GetHeight() const { return m_Height; }
    int32_t GetDirection() const { return m_Direction; }

    // The kit capsule's radius and half height under the world scale.
    void GetScaledDimensions(float& radius, float& halfHeight) const;
    // The rotation that lays the kit capsule's X axis along the collider's axis.
    Quaternionf GetAxisRotation() const override;

private:
    // m_Direction as an axis index the scale can be read with.
    int32_t GetAxis() const;

    float m_Radius = 0.5f;
    float m_Height = 1.0f;
    int32_t m_Direction = 1;
};
