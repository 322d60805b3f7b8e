/*
 * Passes the 2D collider properties on to named engine functions and registers the two classes.
 * Vector2 and Bounds values cross by address, the bool and the rigid body pointer directly.
 * Nothing is cached, so two reads in a row are two engine calls and may differ if the collider
 * changed in between.
 */
#include "ScriptAPI/Physics/Collider2D.h"

#include "ScriptAPI/Bindings/InternalCallBinding.h"
#include "ScriptAPI/KestrumEngineAssembly.h"
#include "ScriptAPI/Physics/Rigidbody.h"

namespace KestrumEngine
{
void Collider2D::set_isTrigger(bool value)
{
    KS_INTERNAL_CALL("KestrumEngine.Collider2D::set_isTrigger(System.Boolean)", void(Collider2D*, bool))(this, value);
}

Vector2 Collider2D::get_offset()
{
    Vector2 offset{};
    // The & in the name corresponds to the Vector2* in the signature: the engine fills the local,
    // which is then returned by value.
    KS_INTERNAL_CALL("KestrumEngine.Collider2D::INTERNAL_get_offset(KestrumEngine.Vector2&)",
                     void(Collider2D*, Vector2*))
    (this, &offset);
    return offset;
}

void Collider2D::set_offset(Vector2 value)
{
    KS_INTERNAL_CALL("KestrumEngine.Collider2D::INTERNAL_set_offset(KestrumEngine.Vector2&)",
                     void(Collider2D*, Vector2*))
    (this, &value);
}

Rigidbody2D* Collider2D::get_attachedRigidbody()
{
    // A null result is passed straight through, so callers need to test it before use.
    return KS_INTERNAL_CALL("KestrumEngine.Collider2D::get_attachedRigidbody()", Rigidbody2D * (Collider2D*))(this);
}

Bounds Collider2D::get_bounds()
{
    Bounds bounds{};
    // The caller gets a copy of the bounds; changing it does not affect the collider.
    KS_INTERNAL_CALL("KestrumEngine.Collider2D::INTERNAL_get_bounds(KestrumEngine.Bounds&)", void(Collider2D*, Bounds*))
    (this, &bounds);
    return bounds;
}

Vector2 BoxCollider2D::get_size()
{
    Vector2 size{};
    KS_INTERNAL_CALL("KestrumEngine.BoxCollider2D::INTERNAL_get_size(KestrumEngine.Vector2&)",
                     void(BoxCollider2D*, Vector2*))
    (this, &size);
    return size;
}

void BoxCollider2D::set_size(Vector2 value)
{
    // The size is read from the setter's own copy, which is gone once the setter returns.
    KS_INTERNAL_CALL("KestrumEngine.BoxCollider2D::INTERNAL_set_size(KestrumEngine.Vector2&)",
                     void(BoxCollider2D*, Vector2*))
    (this, &value);
}

// Collider2D stays unsealed because BoxCollider2D derives from it.
CORVANE_DEFINE_CLASS(Collider2D, KestrumEngineAssembly, "KestrumEngine", "Collider2D", corvane::kClassPublic,
                     CORVANE_METHOD(set_isTrigger), CORVANE_METHOD(get_offset), CORVANE_METHOD(set_offset),
                     CORVANE_METHOD(get_attachedRigidbody), CORVANE_METHOD(get_bounds))
CORVANE_DEFINE_CLASS(BoxCollider2D, KestrumEngineAssembly, "KestrumEngine", "BoxCollider2D",
                     corvane::kClassPublic | corvane::kClassSealed, CORVANE_METHOD(get_size), CORVANE_METHOD(set_size))
}
