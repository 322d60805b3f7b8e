/*
 * Passes the 3D collider properties on to engine functions named by their full signature text,
 * then registers the four collider classes. Bools, floats and object pointers travel directly as
 * arguments or return values, while a Vector3 travels by address, so its getters fill a local and
 * return that. No value is kept on this side: each read or write is a new engine call.
 */
#include "ScriptAPI/Physics/Collider.h"

#include "ScriptAPI/Bindings/InternalCallBinding.h"
#include "ScriptAPI/KestrumEngineAssembly.h"
#include "ScriptAPI/Physics/Rigidbody.h"

namespace KestrumEngine
{
bool Collider::get_enabled()
{
    // The text names the engine function and the second macro argument gives the C++ signature
    // used to call it. Nothing on this line ties one to the other, so change them together.
    return KS_INTERNAL_CALL("KestrumEngine.Collider::get_enabled()", bool(Collider*))(this);
}

void Collider::set_enabled(bool value)
{
    KS_INTERNAL_CALL("KestrumEngine.Collider::set_enabled(System.Boolean)", void(Collider*, bool))(this, value);
}

Rigidbody* Collider::get_attachedRigidbody()
{
    return KS_INTERNAL_CALL("KestrumEngine.Collider::get_attachedRigidbody()", Rigidbody * (Collider*))(this);
}

bool Collider::get_isTrigger()
{
    return KS_INTERNAL_CALL("KestrumEngine.Collider::get_isTrigger()", bool(Collider*))(this);
}

void Collider::set_isTrigger(bool value)
{
    KS_INTERNAL_CALL("KestrumEngine.Collider::set_isTrigger(System.Boolean)", void(Collider*, bool))(this, value);
}

Vector3 Collider::ClosestPointOnBounds(Vector3 position)
{
    // The call below returns void, so the answer comes back through this local's address. The
    // position is passed by address too, but it is this method's own copy, so the caller's vector
    // cannot change.
    Vector3 result{};
    INTERNAL_CALL_ClosestPointOnBounds(this, &position, &result);
    return result;
}

void Collider::INTERNAL_CALL_ClosestPointOnBounds(Collider* self, Vector3* position, Vector3* result)
{
    // The adjacent literals join into one name with no space after the comma; a space added at the
    // break would make a different name.
    KS_INTERNAL_CALL("KestrumEngine.Collider::INTERNAL_CALL_ClosestPointOnBounds(KestrumEngine.Collider,"
                     "KestrumEngine.Vector3&,KestrumEngine.Vector3&)",
                     void(Collider*, Vector3*, Vector3*))
    (self, position, result);
}

Vector3 BoxCollider::get_center()
{
    Vector3 center{};
    KS_INTERNAL_CALL("KestrumEngine.BoxCollider::INTERNAL_get_center(KestrumEngine.Vector3&)",
                     void(BoxCollider*, Vector3*))
    (this, &center);
    return center;
}

void BoxCollider::set_center(Vector3 value)
{
    // The address is that of the setter's own parameter, so it is valid only until the setter
    // returns.
    KS_INTERNAL_CALL("KestrumEngine.BoxCollider::INTERNAL_set_center(KestrumEngine.Vector3&)",
                     void(BoxCollider*, Vector3*))
    (this, &value);
}

Vector3 BoxCollider::get_size()
{
    Vector3 size{};
    KS_INTERNAL_CALL("KestrumEngine.BoxCollider::INTERNAL_get_size(KestrumEngine.Vector3&)",
                     void(BoxCollider*, Vector3*))
    (this, &size);
    return size;
}

void BoxCollider::set_size(Vector3 value)
{
    KS_INTERNAL_CALL("KestrumEngine.BoxCollider::INTERNAL_set_size(KestrumEngine.Vector3&)",
                     void(BoxCollider*, Vector3*))
    (this, &value);
}

void SphereCollider::set_center(Vector3 value)
{
    KS_INTERNAL_CALL("KestrumEngine.SphereCollider::INTERNAL_set_center(KestrumEngine.Vector3&)",
                     void(SphereCollider*, Vector3*))
    (this, &value);
}

void SphereCollider::set_radius(float value)
{
    // A float goes by value, hence no & in this name, unlike the centre's.
    KS_INTERNAL_CALL("KestrumEngine.SphereCollider::set_radius(System.Single)", void(SphereCollider*, float))
    (this, value);
}

// Collider alone is not marked sealed, as the other three derive from it. CharacterController
// lists no methods of its own and relies on the inherited ones.
CORVANE_DEFINE_CLASS(Collider, KestrumEngineAssembly, "KestrumEngine", "Collider", corvane::kClassPublic,
                     CORVANE_METHOD(get_enabled), CORVANE_METHOD(set_enabled), CORVANE_METHOD(get_attachedRigidbody),
                     CORVANE_METHOD(get_isTrigger), CORVANE_METHOD(set_isTrigger), CORVANE_METHOD(ClosestPointOnBounds),
                     CORVANE_METHOD(INTERNAL_CALL_ClosestPointOnBounds))
CORVANE_DEFINE_CLASS(BoxCollider, KestrumEngineAssembly, "KestrumEngine", "BoxCollider",
                     corvane::kClassPublic | corvane::kClassSealed, CORVANE_METHOD(get_center),
                     CORVANE_METHOD(set_center), CORVANE_METHOD(get_size), CORVANE_METHOD(set_size))
CORVANE_DEFINE_CLASS(SphereCollider, KestrumEngineAssembly, "KestrumEngine", "SphereCollider",
                     corvane::kClassPublic | corvane::kClassSealed, CORVANE_METHOD(set_center),
                     CORVANE_METHOD(set_radius))
CORVANE_DEFINE_CLASS(CharacterController, KestrumEngineAssembly, "KestrumEngine", "CharacterController",
                     corvane::kClassPublic | corvane::kClassSealed)
}
