#pragma once

#include "Runtime/Physics/CenteredCollider.h"

// A box of m_Size around m_Center in the game object's local space.
class BoxCollider : public CenteredCollider
{
public:
    // The engine knows the kind as a collider.
    typedef Collider Super;
    static constexpr int32_t kClassID = 65;
    static constexpr char kClassName[] = "BoxCollider";

    BoxCollider(MemoryLabel label, ObjectCreationMode mode) : CenteredCollider(label, mode) {}
    int32_t GetDynamicClassID() const override { return kClassID; }
    void AwakeFromLoad(int32_t awakeMode) override;
    void Reset() override;
    // Fits the box to the renderer's bounds when the collider is added from code.
    void ResetWithContext() override;
    DECLARE_OBJECT_TRANSFER()

    void Create(const Rigidbody* ignoreRigidbody) override;
    void ScaleChanged() override;

    void SetSize(const Vector3f& size);
    const Vector3f& GetSize() const { return m_Size; }
    // The kit box's half extents under the world scale, never thinner than 2^-23.
    Vector3f GetScaledHalfExtents() const;

private:
    Vector3f m_Size = Vector3f(1.0f, 1.0f, 1.0f);
};
