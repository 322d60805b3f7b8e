#pragma once

#include "Runtime/Physics/Collider.h"

// A sphere of m_Radius around m_Center in the game object's local space, scaled by the largest
// axis of the world scale.
class SphereCollider : public Collider
{
public:
    typedef Collider Super;
    static constexpr int32_t kClassID = 135;
    static constexpr char kClassName[] = "SphereCollider";

    SphereCollider(MemoryLabel label, ObjectCreationMode mode) : Collider(label, mode) {}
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
    const Vector3f& GetCenter() const { return m_Center; }
    float GetRadius() const { return m_Radius; }
    float GetScaledRadius() const;

private:
    float m_Radius = 0.5f;
    Vector3f m_Center = Vector3f(0.0f, 0.0f, 0.0f);
};
