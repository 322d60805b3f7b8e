#pragma once

#include "Runtime/Physics/CenteredCollider.h"

// A sphere of m_Radius around m_Center in the game object's local space, scaled by the largest
// axis of the world scale.
class SphereCollider : public CenteredCollider
{
public:
    // The engine knows the kind as a collider.
    typedef Collider Super;
    static constexpr int32_t kClassID = 135;
    static constexpr char kClassName[] = "SphereCollider";

    SphereCollider(MemoryLabel label, ObjectCreationMode mode) : CenteredCollider(label, mode) {}
    int32_t GetDynamicClassID() const override { return kClassID; }
    void AwakeFromLoad(int32_t awakeMode) override;
    void Reset() override;
    void ResetWithContext() override;
    DECLARE_OBJECT_TRANSFER()

    void Create(const Rigidbody* ignoreRigidbody) override;
    void ScaleChanged() override;
    AABB GetBounds() override;

    void SetRadius(float radius);
    float GetRadius() const { return m_Radius; }
    float GetScaledRadius() const;

private:
    float m_Radius = 0.5f;
};
