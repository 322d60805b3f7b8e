/*
 * Answers script questions about what a character controller touched, from a record the engine
 * fills in. The rigid body, game object and transform are not stored but fetched through the
 * collider on each read, after one shared null check.
 */
#include "ScriptAPI/Physics/ControllerColliderHit.h"

#include "Platform/Corvane/Exceptions.h"
#include "ScriptAPI/KestrumEngineAssembly.h"
#include "ScriptAPI/Objects/GameObject.h"
#include "ScriptAPI/Objects/Transform.h"
#include "ScriptAPI/Physics/Collider.h"
#include "ScriptAPI/Physics/Rigidbody.h"

#include <cstddef>

namespace KestrumEngine
{
// After the 16-byte header and two 8-byte pointers, the three vectors start at 32, 44 and 56,
// which puts the move length at 68 and the push flag at 72.
CORVANE_QUIET_OFFSETOF_BEGIN
static_assert(offsetof(ControllerColliderHit, m_Point) == 32 && offsetof(ControllerColliderHit, m_MoveLength) == 68 &&
                  offsetof(ControllerColliderHit, m_Push) == 72,
              "the engine writes controller hits in this layout");
CORVANE_QUIET_OFFSETOF_END

Collider& ControllerColliderHit::RequireCollider() const
{
    // Only a null pointer is caught here; a destroyed collider whose pointer is still set passes
    // on to the caller.
    if (m_Collider == nullptr)
        corvane::Raise(nullptr);
    return *m_Collider;
}

Rigidbody* ControllerColliderHit::get_rigidbody() const
{
    // Null when the collider belongs to no rigid body, which raises nothing.
    return RequireCollider().get_attachedRigidbody();
}

GameObject* ControllerColliderHit::get_gameObject() const
{
    // This is the collider's own object, even when a rigid body is attached, whereas Collision
    // prefers the body's.
    return RequireCollider().get_gameObject();
}

Transform* ControllerColliderHit::get_transform() const
{
    return RequireCollider().get_transform();
}

// m_Push is registered as the stored integer, while get_push and set_push present it as a bool.
CORVANE_DEFINE_CLASS(ControllerColliderHit, KestrumEngineAssembly, "KestrumEngine", "ControllerColliderHit",
                     corvane::kClassPublic, CORVANE_FIELD(m_Controller, corvane::kFieldPrivate),
                     CORVANE_FIELD(m_Collider, corvane::kFieldPrivate), CORVANE_FIELD(m_Point, corvane::kFieldPrivate),
                     CORVANE_FIELD(m_Normal, corvane::kFieldPrivate),
                     CORVANE_FIELD(m_MoveDirection, corvane::kFieldPrivate),
                     CORVANE_FIELD(m_MoveLength, corvane::kFieldPrivate), CORVANE_FIELD(m_Push, corvane::kFieldPrivate),
                     CORVANE_METHOD(get_controller), CORVANE_METHOD(get_collider), CORVANE_METHOD(get_rigidbody),
                     CORVANE_METHOD(get_gameObject), CORVANE_METHOD(get_transform), CORVANE_METHOD(get_point),
                     CORVANE_METHOD(get_normal), CORVANE_METHOD(get_moveDir), CORVANE_METHOD(get_moveDistance),
                     CORVANE_METHOD(get_push), CORVANE_METHOD(set_push))
}
