/*
 * Gives scripts access to the contact data that the engine writes straight into Collision and
 * Collision2D objects. The transform and game object are not stored: they are taken on each read
 * from the rigid body if it is alive, else from the collider, by one rule shared between 2D and
 * 3D. The layout checks at the top guard the field order the engine relies on, and the
 * registrations at the end describe the same fields by name.
 */
#include "ScriptAPI/Physics/Collision.h"

#include "Platform/Corvane/Array.h"
#include "Platform/Corvane/Exceptions.h"
#include "Platform/Corvane/System/Collections.h"
#include "Platform/Corvane/System/ObsoleteAttribute.h"
#include "ScriptAPI/KestrumEngineAssembly.h"
#include "ScriptAPI/Objects/GameObject.h"
#include "ScriptAPI/Objects/Transform.h"
#include "ScriptAPI/Physics/Collider.h"
#include "ScriptAPI/Physics/Collider2D.h"
#include "ScriptAPI/Physics/Rigidbody.h"

#include <cstddef>

namespace KestrumEngine
{
// With 8-byte pointers the fields start at 16, after the object header: two 12-byte vectors fill
// 16 to 39, the rigid body sits at 40, the collider at 48 and the contacts at 56. Moving or
// inserting a field stops the build here, where otherwise the engine's writes would land in the
// wrong members.
CORVANE_QUIET_OFFSETOF_BEGIN
static_assert(offsetof(Collision, m_Impulse) == 16 && offsetof(Collision, m_Rigidbody) == 40 &&
                  offsetof(Collision, m_Contacts) == 56,
              "the engine writes collisions in this layout");
// The 2D order differs: three pointers come first at 16, 24 and 32, then the 8-byte velocity at 40
// and the flag at 48.
static_assert(offsetof(Collision2D, m_RelativeVelocity) == 40 && offsetof(Collision2D, m_Enabled) == 48,
              "the engine writes 2D collisions in this layout");
CORVANE_QUIET_OFFSETOF_END

namespace
{
// The rigid body when it is alive, else the collider; a null collider then raises the
// null-reference exception, as reading through it would.
Component* BodyOrCollider(Component* body, Component* collider)
{
    // This tests for a living object, not just a non-null pointer, so a body destroyed since the
    // contact falls through to the collider. The collider itself is tested only for null.
    if (KestrumEngine::Object::op_Implicit(body))
        return body;
    if (collider == nullptr)
        corvane::Raise(nullptr);
    return collider;
}
}

Component* Collision::Chosen() const
{
    // Both pointers convert to Component* here, which needs the full class definitions from the
    // included headers.
    return BodyOrCollider(m_Rigidbody, m_Collider);
}

Transform* Collision::get_transform() const
{
    // Chosen never hands back null, so its result is used without a check.
    return Chosen()->get_transform();
}

GameObject* Collision::get_gameObject() const
{
    return Chosen()->get_gameObject();
}

corvane::Object* Collision::GetEnumerator() const
{
    // The array is passed on unchecked, so a null one is dealt with in the enumerator's creation.
    return System::Collections::ArrayEnumerator::New(m_Contacts);
}

Component* Collision::get_other() const
{
    // Unlike Chosen, this returns null when there is neither a living body nor a collider. The
    // cast gives both branches a common type, and the qualified name is needed because plain
    // Object would mean the base class corvane::Object in this scope.
    return KestrumEngine::Object::op_Implicit(m_Rigidbody) ? static_cast<Component*>(m_Rigidbody) : m_Collider;
}

Component* Collision2D::Chosen() const
{
    return BodyOrCollider(m_Rigidbody, m_Collider);
}

Transform* Collision2D::get_transform() const
{
    return Chosen()->get_transform();
}

GameObject* Collision2D::get_gameObject() const
{
    return Chosen()->get_gameObject();
}

// The fields of both contact structs add up to 32 bytes: 12 + 12 + 4 + 4 in 3D, and 8 + 8 + 8 + 8
// in 2D with 8-byte pointers.
CORVANE_DEFINE_VALUE_TYPE(ContactPoint, 32, KestrumEngineAssembly, "KestrumEngine", "ContactPoint",
                          corvane::kClassPublic, CORVANE_FIELD(m_Point, corvane::kFieldPrivate),
                          CORVANE_FIELD(m_Normal, corvane::kFieldPrivate),
                          CORVANE_FIELD(m_ThisColliderInstanceID, corvane::kFieldPrivate),
                          CORVANE_FIELD(m_OtherColliderInstanceID, corvane::kFieldPrivate))
CORVANE_DEFINE_VALUE_TYPE(ContactPoint2D, 32, KestrumEngineAssembly, "KestrumEngine", "ContactPoint2D",
                          corvane::kClassPublic, CORVANE_FIELD(m_Point, corvane::kFieldPrivate),
                          CORVANE_FIELD(m_Normal, corvane::kFieldPrivate),
                          CORVANE_FIELD(m_Collider, corvane::kFieldPrivate),
                          CORVANE_FIELD(m_OtherCollider, corvane::kFieldPrivate))
CORVANE_DEFINE_CLASS(
    Collision, KestrumEngineAssembly, "KestrumEngine", "Collision", corvane::kClassPublic,
    CORVANE_FIELD(m_Impulse, corvane::kFieldPrivate), CORVANE_FIELD(m_RelativeVelocity, corvane::kFieldPrivate),
    CORVANE_FIELD(m_Rigidbody, corvane::kFieldPrivate), CORVANE_FIELD(m_Collider, corvane::kFieldPrivate),
    CORVANE_FIELD(m_Contacts, corvane::kFieldPrivate), CORVANE_METHOD(get_impulseTotal),
    CORVANE_METHOD(get_relativeVelocity), CORVANE_METHOD(get_rigidbody), CORVANE_METHOD(get_collider),
    CORVANE_METHOD(get_contactPoints), CORVANE_METHOD(get_transform), CORVANE_METHOD(get_gameObject),
    CORVANE_METHOD(GetEnumerator),
    CORVANE_METHOD(get_impactTotal)
        .With(corvane::Attribute<System::ObsoleteAttribute>("Use Collision.relativeVelocity instead.")),
    CORVANE_METHOD(get_frictionTotal).With(corvane::Attribute<System::ObsoleteAttribute>("Will always return zero.")),
    CORVANE_METHOD(get_other).With(corvane::Attribute<System::ObsoleteAttribute>(
        "Please use Collision.rigidbody, Collision.transform or Collision.collider instead")))
CORVANE_DEFINE_CLASS(Collision2D, KestrumEngineAssembly, "KestrumEngine", "Collision2D", corvane::kClassPublic,
                     CORVANE_FIELD(m_Rigidbody, corvane::kFieldPrivate),
                     CORVANE_FIELD(m_Collider, corvane::kFieldPrivate),
                     CORVANE_FIELD(m_Contacts, corvane::kFieldPrivate),
                     CORVANE_FIELD(m_RelativeVelocity, corvane::kFieldPrivate),
                     CORVANE_FIELD(m_Enabled, corvane::kFieldPrivate), CORVANE_METHOD(get_enabled),
                     CORVANE_METHOD(get_rigidbody), CORVANE_METHOD(get_collider), CORVANE_METHOD(get_contactPoints),
                     CORVANE_METHOD(get_relativeVelocity), CORVANE_METHOD(get_transform),
                     CORVANE_METHOD(get_gameObject))
}
