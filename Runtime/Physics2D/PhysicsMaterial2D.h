#pragma once

#include "Runtime/ObjectModel/Objects/NamedObject.h"
#include "Runtime/ObjectModel/Objects/ObjectTransfer.h"

// The surface of 2D colliders: the friction and bounciness their fixtures are built with.
// Serialized: the name, then "friction" and "bounciness" ("float" each).
class PhysicsMaterial2D : public NamedObject
{
public:
    typedef NamedObject Super;
    static constexpr int32_t kClassID = 62;
    static constexpr char kClassName[] = "PhysicsMaterial2D";
    static constexpr float kDefaultFriction = 0.4f;
    static constexpr float kDefaultBounciness = 0.0f;

    PhysicsMaterial2D(MemoryLabel label, ObjectCreationMode mode);
    ~PhysicsMaterial2D() override;

    void Reset() override;
    int32_t GetDynamicClassID() const override;
    DECLARE_OBJECT_TRANSFER()

    float GetFriction() const { return m_Friction; }
    void SetFriction(float friction) { m_Friction = friction; }
    float GetBounciness() const { return m_Bounciness; }
    void SetBounciness(float bounciness) { m_Bounciness = bounciness; }

private:
    float m_Friction;
    float m_Bounciness;
};
