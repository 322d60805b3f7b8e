/*
 * Builds the script collision object for one side of a recorded contact. A record holds both
 * parties, so the converter first picks which one is the other and a matching sign, then fills the
 * contact point array and last the collision object. Both structs mirror memory that the script
 * classes lay out, so their fields must change together with those classes.
 */
#include "Runtime/Physics2D/Collider2D.h"
#include "Runtime/Physics2D/CollisionListener2D.h"
#include "Runtime/Physics2D/Physics2DManager.h"
#include "Runtime/Physics2D/Physics2DScriptClasses.h"
#include "Runtime/Physics2D/Rigidbody2D.h"
#include "Runtime/Scripting/Bridge/ScriptingApi.h"
#include "Runtime/Scripting/Objects/ScriptingObjectWrapper.h"

#include <cstddef>

namespace
{
// The script Collision2D object as script code lays it out, after the object header.
struct ScriptCollision2D
{
    uint8_t header[16];
    ScriptingObjectPtr rigidbody;
    ScriptingObjectPtr collider;
    ScriptingArrayPtr contacts;
    Vector2f relativeVelocity;
    bool enabled;
};
// The 16-byte header and three 8-byte pointers put relativeVelocity at 40, and its two floats put
// enabled at 48. The fields are written through a raw cast, so a layout that drifts has to stop
// the build.
static_assert(offsetof(ScriptCollision2D, rigidbody) == 16 && offsetof(ScriptCollision2D, relativeVelocity) == 40 &&
                  offsetof(ScriptCollision2D, enabled) == 48,
              "the script class's field order");

struct ScriptContactPoint2D
{
    Vector2f point;
    Vector2f normal;
    ScriptingObjectPtr collider;
    ScriptingObjectPtr otherCollider;
};
// Two 8-byte vectors and two 8-byte pointers; the same size is the stride that addresses the array
// elements.
static_assert(sizeof(ScriptContactPoint2D) == 32, "one array element of script code");
}

// The record as the receiving side sees it: the other party's body and collider, the velocity of
// the receiver relative to the other, and normals pointing from the other collider to the receiver's.
ScriptingObjectPtr Physics2DManager::ConvertContactToScripting(const Contact2DRecord& record)
{
    const Physics2DScriptClasses* classes = GetPhysics2DScriptClasses();
    if (classes == nullptr || classes->collision2D == nullptr)
        return ScriptingNullObject();
    const bool sideA = record.sideAReceiving;
    Rigidbody2D* otherBody = sideA ? record.rigidbodyB : record.rigidbodyA;
    Collider2D* other = sideA ? record.colliderB : record.colliderA;
    Collider2D* own = sideA ? record.colliderA : record.colliderB;
    // The stored normal and velocity suit side B as they are and are negated for side A: a normal
    // of (0, 1) reaches B unchanged and A as (0, -1).
    const float sign = sideA ? -1.0f : 1.0f;

    ScriptingArrayPtr contacts = nullptr;
    // Without the contact point class the collision object is still made, with a null contacts
    // array.
    if (classes->contactPoint2D != nullptr)
    {
        const size_t count = static_cast<size_t>(record.contactPointCount);
        contacts = ScriptingArrayNew(classes->contactPoint2D, static_cast<int64_t>(count));
        const ScriptingObjectPtr otherWrapper = GetScriptingWrapper(other);
        const ScriptingObjectPtr ownWrapper = GetScriptingWrapper(own);
        for (size_t index = 0; index < count; ++index)
        {
            *static_cast<ScriptContactPoint2D*>(
                ScriptingArrayElementAddress(contacts, index, sizeof(ScriptContactPoint2D))) = ScriptContactPoint2D{
                record.manifold.points[index], record.manifold.normal * sign, otherWrapper, ownWrapper};
        }
    }
    ScriptingObjectPtr object = ScriptingObjectNew(classes->collision2D);
    if (object == nullptr)
        return ScriptingNullObject();
    ScriptCollision2D& fields = *reinterpret_cast<ScriptCollision2D*>(object);
    fields.rigidbody = GetScriptingWrapper(otherBody);
    fields.collider = GetScriptingWrapper(other);
    fields.contacts = contacts;
    fields.relativeVelocity = record.relativeVelocity * sign;
    fields.enabled = record.enabled;
    return object;
}
