#pragma once

#include "ScriptAPI/Math/Vector2.h"
#include "ScriptAPI/Math/Vector3.h"

namespace corvane
{
template<class T>
class Array;
}

namespace KestrumEngine
{
class Collider;
class Collider2D;
class Component;
class GameObject;
class Rigidbody;
class Rigidbody2D;
class Transform;

// One point of a 3D contact, with the normal signed for the receiving side.
struct ContactPoint
{
    CORVANE_VALUE_TYPE(ContactPoint)
    Vector3 m_Point;
    Vector3 m_Normal;
    int32_t m_ThisColliderInstanceID;
    int32_t m_OtherColliderInstanceID;
};

// One point of a 2D contact.
struct ContactPoint2D
{
    CORVANE_VALUE_TYPE(ContactPoint2D)
    Vector2 m_Point;
    Vector2 m_Normal;
    Collider2D* m_Collider;
    Collider2D* m_OtherCollider;
};

// A 3D contact as the engine reports it to a script message. The engine makes it without running
// a constructor and writes the fields directly, so their order is shared with it.
class Collision : public corvane::Object
{
    CORVANE_CLASS(Collision, corvane::Object)
    Vector3 get_impulseTotal() const { return m_Impulse; }
    Vector3 get_relativeVelocity() const { return m_RelativeVelocity; }
    Rigidbody* get_rigidbody() const { return m_Rigidbody; }
    Collider* get_collider() const { return m_Collider; }
    corvane::Array<ContactPoint>* get_contactPoints() const { return m_Contacts; }
    // The rigid body's while it is alive, else the collider's (a null collider raises the
    // null-reference exception).
    Transform* get_transform() const;
    GameObject* get_gameObject() const;
    // Over the contact points; without them, the null-reference exception.
    corvane::Object* GetEnumerator() const;
    // Kept for older scripts: the relative velocity, a zero vector, and the rigid body while it is
    // alive, else the collider.
    Vector3 get_impactTotal() const { return m_RelativeVelocity; }
    Vector3 get_frictionTotal() const { return Vector3(0.0f, 0.0f, 0.0f); }
    Component* get_other() const;

    Vector3 m_Impulse;
    Vector3 m_RelativeVelocity;
    Rigidbody* m_Rigidbody = nullptr;
    Collider* m_Collider = nullptr;
    corvane::Array<ContactPoint>* m_Contacts = nullptr;

private:
    Component* Chosen() const;
};

// A 2D contact as the engine reports it to a script message, laid out as the engine writes it.
class Collision2D : public corvane::Object
{
    CORVANE_CLASS(Collision2D, corvane::Object)
    bool get_enabled() const { return m_Enabled; }
    Rigidbody2D* get_rigidbody() const { return m_Rigidbody; }
    Collider2D* get_collider() const { return m_Collider; }
    corvane::Array<ContactPoint2D>* get_contactPoints() const { return m_Contacts; }
    Vector2 get_relativeVelocity() const { return m_RelativeVelocity; }
    // The rigid body's while it is alive, else the collider's.
    Transform* get_transform() const;
    GameObject* get_gameObject() const;

    Rigidbody2D* m_Rigidbody = nullptr;
    Collider2D* m_Collider = nullptr;
    corvane::Array<ContactPoint2D>* m_Contacts = nullptr;
    Vector2 m_RelativeVelocity;
    bool m_Enabled = false;

private:
    Component* Chosen() const;
};
}
