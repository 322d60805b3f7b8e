#pragma once

#include "Runtime/Physics/Collider.h"

// A capsule of m_Radius and total m_Height along the local axis m_Direction (0 X, 1 Y, 2 Z; any
// other value is taken as X), around m_Center.
class CapsuleCollider : public Collider
{
public:
    typedef Collider Super;
    static constexpr int32_t kClassID = 136;
    static constexpr char kClassName[] = "CapsuleCollider";

    CapsuleCollider(MemoryLabel label, ObjectCreationMode mode) : Collider(label, mode) {}
    int32_t GetDynamicClassID() const override { return kClassID; }
    void AwakeFromLoad(int32_t awakeMode) override;
    void Reset() override;
    void ResetWithContext() override;
    DECLARE_OBJECT_TRANSFER()

    void Create(const Rigidbody* ignoreRigidbody) override;
    void ScaleChanged() override;
    void CalculateWorldFrame(const Transform& transform, Vector3f& position, Quaternionf& rotation) const override;
    void TransformChanged(int32_t mask) override;
    AABB GetBounds() override;

    void SetCenter(const Vector3f& center);
    void SetRadius(float radius);
    void SetHeight(float height);
    const Vector3f& GetCenter() const { return m_Center; }
    float GetRadius() const { return m_Radius; }
    float GetHeight() const { return m_Height; }
    int32_t GetDirection() const { return m_Direction; }

    // The kit capsule's radius and half height under the world scale.
    void GetScaledDimensions(float& radius, float& halfHeight) const;
    // The rotation that lays the kit capsule's X axis along the collider's axis.
    Quaternionf GetAxisRotation() const;

private:
    // m_Direction as an axis index the scale can be read with.
    int32_t GetAxis() const;

    float m_Radius = 0.5f;
    float m_Height = 1.0f;
    int32_t m_Direction = 1;
    Vector3f m_Center = Vector3f(0.0f, 0.0f, 0.0f);
};
