#pragma once

#include "ScriptAPI/Math/Vector3.h"
#include "ScriptAPI/Objects/Component.h"

namespace KestrumEngine
{
class Rigidbody;

// The twin of a 3D collider.
class Collider : public Component
{
    CORVANE_CLASS(Collider, Component)
    bool get_enabled();
    void set_enabled(bool value);
    // Null when the collider belongs to no rigid body.
    Rigidbody* get_attachedRigidbody();
    bool get_isTrigger();
    void set_isTrigger(bool value);
    // The point of the collider's bounds closest to the position.
    Vector3 ClosestPointOnBounds(Vector3 position);
    static void INTERNAL_CALL_ClosestPointOnBounds(Collider* self, Vector3* position, Vector3* result);
};

class BoxCollider : public Collider
{
    CORVANE_CLASS(BoxCollider, Collider)
    // The box's centre in the collider's local space, filled in by the engine.
    Vector3 get_center();
    void set_center(Vector3 value);
    Vector3 get_size();
    void set_size(Vector3 value);
};

class SphereCollider : public Collider
{
    CORVANE_CLASS(SphereCollider, Collider)
    void set_center(Vector3 value);
    void set_radius(float value);
};

// The twin of a character controller: a capsule collider moved by script code.
class CharacterController : public Collider
{
    CORVANE_CLASS(CharacterController, Collider)
};
}
