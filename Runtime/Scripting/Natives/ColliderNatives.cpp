/*
 * Gives script code the centre of a box collider to read and that of a sphere collider to write.
 * Vectors cross by pointer, and a null or destroyed collider raises System.NullReferenceException
 * before the vector is touched.
 */
#include "Runtime/Physics/BoxCollider.h"
#include "Runtime/Physics/SphereCollider.h"
#include "Runtime/Scripting/InternalCalls/InternalCallConventions.h"
#include "Runtime/Scripting/Natives/NativeFamilies.h"

// The script API's collider centres, in the collider's local space.
namespace
{
void BoxColliderGetCenter(ScriptingObjectPtr self, Vector3f* result)
{
    *result = RequireNativeObject<BoxCollider>(self)->GetCenter();
}

void SphereColliderSetCenter(ScriptingObjectPtr self, const Vector3f* center)
{
    RequireNativeObject<SphereCollider>(self)->SetCenter(*center);
}

// The casts erase the signatures, so parameters must be kept in step with the script declarations
// by hand.
const InternalCallEntry kColliderNatives[] = {
    {"KestrumEngine.BoxCollider::INTERNAL_get_center", reinterpret_cast<const void*>(&BoxColliderGetCenter)},
    {"KestrumEngine.SphereCollider::INTERNAL_set_center", reinterpret_cast<const void*>(&SphereColliderSetCenter)},
};
}

InternalCallFamily GetColliderNatives()
{
    return MakeInternalCallFamily(kColliderNatives);
}
