/*
 * Pins the layout of a 2D hit record and works out the rigid body and transform behind a hit from
 * its collider. Neither is stored in the record, so both follow the state of the objects at the
 * time of the call.
 */
#include "ScriptAPI/Physics/RaycastHit2D.h"

#include "ScriptAPI/KestrumEngineAssembly.h"
#include "ScriptAPI/Objects/Transform.h"
#include "ScriptAPI/Physics/Collider2D.h"
#include "ScriptAPI/Physics/Rigidbody.h"

#include <cstddef>

namespace KestrumEngine
{
// Three 8-byte vectors fill bytes 0 to 23, two floats follow, and the 8-byte pointer at 32 brings
// the size to the 40 registered below.
static_assert(offsetof(RaycastHit2D, m_Distance) == 24 && offsetof(RaycastHit2D, m_Fraction) == 28 &&
                  offsetof(RaycastHit2D, m_Collider) == 32,
              "the engine fills hits in this layout");

Rigidbody2D* RaycastHit2D::get_rigidbody() const
{
    return Object::op_Implicit(m_Collider) ? m_Collider->get_attachedRigidbody() : nullptr;
}

Transform* RaycastHit2D::get_transform() const
{
    // The body is asked first, so when collider and body sit on different objects the result is
    // the body's transform.
    Rigidbody2D* body = get_rigidbody();
    if (Object::op_Implicit(body))
        return body->get_transform();
    return Object::op_Implicit(m_Collider) ? m_Collider->get_transform() : nullptr;
}

CORVANE_DEFINE_VALUE_TYPE(RaycastHit2D, 40, KestrumEngineAssembly, "KestrumEngine", "RaycastHit2D",
                          corvane::kClassPublic, CORVANE_FIELD(m_Centroid, corvane::kFieldPrivate),
                          CORVANE_FIELD(m_Point, corvane::kFieldPrivate),
                          CORVANE_FIELD(m_Normal, corvane::kFieldPrivate),
                          CORVANE_FIELD(m_Distance, corvane::kFieldPrivate),
                          CORVANE_FIELD(m_Fraction, corvane::kFieldPrivate),
                          CORVANE_FIELD(m_Collider, corvane::kFieldPrivate), CORVANE_METHOD(get_point),
                          CORVANE_METHOD(get_normal), CORVANE_METHOD(get_distance), CORVANE_METHOD(get_fraction),
                          CORVANE_METHOD(get_collider), CORVANE_METHOD(get_rigidbody), CORVANE_METHOD(get_transform))
}
