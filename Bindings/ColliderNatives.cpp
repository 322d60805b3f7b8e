/*
 * Lets scripts read and change 3D colliders and rigid bodies. Each native resolves self to the
 * exact engine class that it needs, then makes one call on it; vectors go in and out through
 * pointers that the caller owns, while single numbers and flags go by value. Nothing is cached
 * between calls. GetColliderNatives publishes the table of script names.
 */
#include "Bindings/NativeFamilies.h"
#include "Runtime/Physics/BoxCollider.h"
#include "Runtime/Physics/Collider.h"
#include "Runtime/Physics/Rigidbody.h"
#include "Runtime/Physics/SphereCollider.h"
#include "Runtime/Scripting/InternalCalls/InternalCallConventions.h"
#include "Runtime/Scripting/Objects/ScriptingObjectWrapper.h"

// The script API's 3D colliders and rigid bodies; centres are in the collider's local space.
// Booleans arrive as 32-bit integers: any value but 0 means true.
namespace
{
bool ColliderGetEnabled(ScriptingObjectPtr self)
{
    return RequireNativeObject<Collider>(self)->GetEnabled();
}

// The parameter stays a 32-bit integer to match the script side, and the comparison reduces it to
// a bool: 2 counts as true just as 1 does. The getter returns a plain bool, so the two directions
// differ in type.
void ColliderSetEnabled(ScriptingObjectPtr self, int32_t enabled)
{
    RequireNativeObject<Collider>(self)->SetEnabled(enabled != 0);
}

// The body pointer goes straight to GetScriptingWrapper with no test here, including for a
// collider that has no body.
ScriptingObjectPtr ColliderGetAttachedRigidbody(ScriptingObjectPtr self)
{
    return GetScriptingWrapper(RequireNativeObject<Collider>(self)->GetRigidbody());
}

void ColliderSetIsTrigger(ScriptingObjectPtr self, int32_t isTrigger)
{
    RequireNativeObject<Collider>(self)->SetIsTrigger(isTrigger != 0);
}

bool ColliderGetIsTrigger(ScriptingObjectPtr self)
{
    return RequireNativeObject<Collider>(self)->GetIsTrigger();
}

// Position is read and result is written through separate pointers, and both must be valid.
void ColliderClosestPointOnBounds(ScriptingObjectPtr self, const Vector3f* position, Vector3f* result)
{
    // ClosestPointOnBounds needs a variable for the squared distance. The script method asks only
    // for the point, so this value is dropped on return.
    float squaredDistance = 0.0f;
    *result = RequireNativeObject<Collider>(self)->ClosestPointOnBounds(*position, squaredDistance);
}

void BoxColliderGetCenter(ScriptingObjectPtr self, Vector3f* result)
{
    *result = RequireNativeObject<BoxCollider>(self)->GetCenter();
}

// The vector is read during the call through a pointer that is not tested, so the caller must pass
// a real one.
void BoxColliderSetCenter(ScriptingObjectPtr self, const Vector3f* center)
{
    RequireNativeObject<BoxCollider>(self)->SetCenter(*center);
}

void BoxColliderGetSize(ScriptingObjectPtr self, Vector3f* result)
{
    *result = RequireNativeObject<BoxCollider>(self)->GetSize();
}

void BoxColliderSetSize(ScriptingObjectPtr self, const Vector3f* size)
{
    RequireNativeObject<BoxCollider>(self)->SetSize(*size);
}

// Resolves self as a sphere, not as a general collider, because the centre is set on the concrete
// shape class.
void SphereColliderSetCenter(ScriptingObjectPtr self, const Vector3f* center)
{
    RequireNativeObject<SphereCollider>(self)->SetCenter(*center);
}

// The radius fits in a single float, so it is passed by value and its script name has no INTERNAL_
// prefix.
void SphereColliderSetRadius(ScriptingObjectPtr self, float radius)
{
    RequireNativeObject<SphereCollider>(self)->SetRadius(radius);
}

void RigidbodySetUseGravity(ScriptingObjectPtr self, int32_t useGravity)
{
    RequireNativeObject<Rigidbody>(self)->SetUseGravity(useGravity != 0);
}

void RigidbodySetIsKinematic(ScriptingObjectPtr self, int32_t isKinematic)
{
    RequireNativeObject<Rigidbody>(self)->SetIsKinematic(isKinematic != 0);
}

// The casts hide the signatures, so a flag parameter changed from int32_t to bool would still
// compile here while no longer matching what the script side passes.
const InternalCallEntry kColliderNatives[] = {
    {"KestrumEngine.Collider::get_enabled", reinterpret_cast<const void*>(&ColliderGetEnabled)},
    {"KestrumEngine.Collider::set_enabled", reinterpret_cast<const void*>(&ColliderSetEnabled)},
    {"KestrumEngine.Collider::get_attachedRigidbody", reinterpret_cast<const void*>(&ColliderGetAttachedRigidbody)},
    {"KestrumEngine.Collider::get_isTrigger", reinterpret_cast<const void*>(&ColliderGetIsTrigger)},
    {"KestrumEngine.Collider::set_isTrigger", reinterpret_cast<const void*>(&ColliderSetIsTrigger)},
    {"KestrumEngine.Collider::INTERNAL_CALL_ClosestPointOnBounds",
     reinterpret_cast<const void*>(&ColliderClosestPointOnBounds)},
    {"KestrumEngine.BoxCollider::INTERNAL_get_center", reinterpret_cast<const void*>(&BoxColliderGetCenter)},
    {"KestrumEngine.BoxCollider::INTERNAL_set_center", reinterpret_cast<const void*>(&BoxColliderSetCenter)},
    {"KestrumEngine.BoxCollider::INTERNAL_get_size", reinterpret_cast<const void*>(&BoxColliderGetSize)},
    {"KestrumEngine.BoxCollider::INTERNAL_set_size", reinterpret_cast<const void*>(&BoxColliderSetSize)},
    {"KestrumEngine.SphereCollider::INTERNAL_set_center", reinterpret_cast<const void*>(&SphereColliderSetCenter)},
    {"KestrumEngine.SphereCollider::set_radius", reinterpret_cast<const void*>(&SphereColliderSetRadius)},
    {"KestrumEngine.Rigidbody::set_useGravity", reinterpret_cast<const void*>(&RigidbodySetUseGravity)},
    {"KestrumEngine.Rigidbody::set_isKinematic", reinterpret_cast<const void*>(&RigidbodySetIsKinematic)},
};
}

InternalCallFamily GetColliderNatives()
{
    return MakeInternalCallFamily(kColliderNatives);
}
