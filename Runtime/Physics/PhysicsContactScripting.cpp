/*
 * Turns a recorded contact pair into the script Collision object that one of its two sides
 * receives. The script classes come from one shared table, built on demand through the class table
 * registry and replaced as a whole on a rebuild. ConvertContactToScripting fetches that table
 * first, then fills the script objects by writing straight into their memory through structs that
 * mirror the script layout. The report's side picks the receiver, so the caller sets it before
 * each conversion and can deliver one report to both sides.
 */
#include "Runtime/CoreServices/Memory/MemoryMacros.h"
#include "Runtime/Physics/Collider.h"
#include "Runtime/Physics/PhysicsContactReports.h"
#include "Runtime/Physics/PhysicsScriptingClasses.h"
#include "Runtime/Physics/Rigidbody.h"
#include "Runtime/Scripting/Bridge/ScriptingApi.h"
#include "Runtime/Scripting/Bridge/ScriptingMethodLookup.h"
#include "Runtime/Scripting/ClassTables/ScriptingClassTableRegistry.h"
#include "Runtime/Scripting/Objects/ScriptingObjectWrapper.h"

#include <cstddef>

namespace
{
constexpr char kEngineAssembly[] = "KestrumEngine.dll";
constexpr char kEngineNamespace[] = "KestrumEngine";

PhysicsScriptingClasses* s_PhysicsClasses = nullptr;

void ReleasePhysicsScriptingClasses()
{
    KS_DELETE(s_PhysicsClasses, MemoryLabel::ScriptManager);
    // The null is what GetPhysicsScriptingClasses tests: a stale pointer would count as a built
    // table. BuildPhysicsScriptingClasses also comes through here the first time, when there is no
    // table yet.
    s_PhysicsClasses = nullptr;
}

void BuildPhysicsScriptingClasses()
{
    PhysicsScriptingClasses* classes = KS_NEW(PhysicsScriptingClasses, MemoryLabel::ScriptManager)();
    classes->characterController = FindScriptingClass(kEngineAssembly, kEngineNamespace, "CharacterController");
    classes->clothSphereColliderPair = FindScriptingClass(kEngineAssembly, kEngineNamespace, "ClothSphereColliderPair");
    classes->collider = FindScriptingClass(kEngineAssembly, kEngineNamespace, "Collider");
    classes->collision = GetScriptingClassOrLog(kEngineAssembly, kEngineNamespace, "Collision");
    classes->contactPoint = FindScriptingClass(kEngineAssembly, kEngineNamespace, "ContactPoint");
    classes->controllerColliderHit = GetScriptingClassOrLog(kEngineAssembly, kEngineNamespace, "ControllerColliderHit");
    classes->raycastHit = FindScriptingClass(kEngineAssembly, kEngineNamespace, "RaycastHit");
    // The old table goes only after every lookup is done, so s_PhysicsClasses never points to a
    // half-filled table.
    ReleasePhysicsScriptingClasses();
    s_PhysicsClasses = classes;
}

// The script Collision object as script code lays it out, after the object header.
struct ScriptCollision
{
    uint8_t header[16];
    Vector3f impulse;
    Vector3f relativeVelocity;
    ScriptingObjectPtr rigidbody;
    ScriptingObjectPtr collider;
    ScriptingArrayPtr contacts;
};
// With 12-byte vectors and 8-byte references the fields start at 16, 28, 40, 48 and 56. A field
// moved here but not in the script class would make the writes below land in the wrong one.
static_assert(offsetof(ScriptCollision, impulse) == 16 && offsetof(ScriptCollision, rigidbody) == 40 &&
                  offsetof(ScriptCollision, contacts) == 56,
              "the script class's field order");

struct ScriptContactPoint
{
    Vector3f point;
    Vector3f normal;
    int32_t thisCollider;
    int32_t otherCollider;
};
// Two 12-byte vectors and two 4-byte instance IDs make 32 bytes, which is also the stride handed
// to ScriptingArrayElementAddress.
static_assert(sizeof(ScriptContactPoint) == 32, "one array element of script code");

int32_t InstanceIDOf(const Collider* collider)
{
    return collider != nullptr ? collider->GetInstanceID() : 0;
}
}

const PhysicsScriptingClasses* GetPhysicsScriptingClasses()
{
    static ScriptingClassTableSlot slot{&BuildPhysicsScriptingClasses, &ReleasePhysicsScriptingClasses};
    EnsureScriptingClassTableBuilt(s_PhysicsClasses != nullptr, slot);
    // Read after the ensure call, because the build assigns it; the caller still checks for null.
    return s_PhysicsClasses;
}

ScriptingObjectPtr ConvertContactToScripting(const CollisionReport& report)
{
    const PhysicsScriptingClasses* classes = GetPhysicsScriptingClasses();
    if (classes == nullptr || classes->collision == nullptr)
        return ScriptingNullObject();
    const bool sideA = report.side == 0;
    // Normals are recorded for side A, so a stored (0, 1, 0) reaches side B as (0, -1, 0).
    const float sign = sideA ? 1.0f : -1.0f;

    ScriptingArrayPtr contacts = nullptr;
    // Without the contact point class the Collision is still made, with a null contacts array.
    if (classes->contactPoint != nullptr)
    {
        // contactCount must not exceed kMaxContacts, the length of report.contacts.
        contacts = ScriptingArrayNew(classes->contactPoint, static_cast<int64_t>(report.contactCount));
        for (uint32_t index = 0; index < report.contactCount; ++index)
        {
            const CollisionContact& contact = report.contacts[index];
            const Collider* own = sideA ? contact.thisCollider : contact.otherCollider;
            const Collider* other = sideA ? contact.otherCollider : contact.thisCollider;
            *static_cast<ScriptContactPoint*>(
                ScriptingArrayElementAddress(contacts, index, sizeof(ScriptContactPoint))) =
                ScriptContactPoint{contact.point, contact.normal * sign, InstanceIDOf(own), InstanceIDOf(other)};
        }
    }
    ScriptingObjectPtr object = ScriptingObjectNew(classes->collision);
    if (object == nullptr)
        return ScriptingNullObject();
    ScriptCollision& fields = *reinterpret_cast<ScriptCollision*>(object);
    // The impulse goes to both sides unchanged, unlike the normals and the velocity. With A moving
    // at (3, 0, 0) and B at (1, 0, 0) the report holds (2, 0, 0): A receives (-2, 0, 0) and B
    // receives (2, 0, 0).
    fields.impulse = report.impulse;
    // The report holds A minus B: the receiver sees the other side's velocity relative to its own.
    fields.relativeVelocity = sideA ? -report.relativeVelocity : report.relativeVelocity;
    fields.rigidbody = GetScriptingWrapper(sideA ? report.bodyB : report.bodyA);
    fields.collider = GetScriptingWrapper(sideA ? report.colliderB : report.colliderA);
    fields.contacts = contacts;
    return object;
}
