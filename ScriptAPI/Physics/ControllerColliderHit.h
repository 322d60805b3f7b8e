#pragma once

#include "ScriptAPI/Math/Vector3.h"

namespace KestrumEngine
{
class CharacterController;
class Collider;
class GameObject;
class Rigidbody;
class Transform;

// What a character controller touched while it moved, laid out as the engine writes it. The
// accessors that go through the collider raise the null-reference exception without one.
class ControllerColliderHit : public corvane::Object
{
    CORVANE_CLASS(ControllerColliderHit, corvane::Object)
    CharacterController* get_controller() const { return m_Controller; }
    Collider* get_collider() const { return m_Collider; }
    Rigidbody* get_rigidbody() const;
    GameObject* get_gameObject() const;
    Transform* get_transform() const;
    Vector3 get_point() const { return m_Point; }
    Vector3 get_normal() const { return m_Normal; }
    Vector3 get_moveDir() const { return m_MoveDirection; }
    float get_moveDistance() const { return m_MoveLength; }
    bool get_push() const { return m_Push != 0; }
    void set_push(bool value) { m_Push = value ? 1 : 0; }

    CharacterController* m_Controller = nullptr;
    Collider* m_Collider = nullptr;
    Vector3 m_Point;
    Vector3 m_Normal;
    Vector3 m_MoveDirection;
    float m_MoveLength = 0.0f;
    // Read as a boolean: any value but 0 is true.
    int32_t m_Push = 0;

private:
    Collider& RequireCollider() const;
};
}
