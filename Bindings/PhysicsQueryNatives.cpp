#include "Bindings/NativeFamilies.h"
#include "Bindings/PhysicsQueryChecks.h"
#include "Runtime/CoreServices/Math/Vector3.h"
#include "Runtime/Interfaces/IRaycast.h"
#include "Runtime/Physics/Collider.h"
#include "Runtime/Scripting/Bridge/ScriptingApi.h"
#include "Runtime/Scripting/Bridge/ScriptingMethodLookup.h"
#include "Runtime/Scripting/Objects/ScriptingObjectWrapper.h"

#include <cfloat>
#include <cmath>

// The script API's 3D ray queries, answered by the 3D query service.
namespace
{
// A hit as script code holds it: the engine's record with the collider's script object in place of
// the collider.
struct ScriptRaycastHit
{
    Vector3f point;
    Vector3f normal;
    int32_t faceIndex;
    float distance;
    Vector2f barycentricCoordinate;
    ScriptingObjectPtr collider;
};
static_assert(sizeof(ScriptRaycastHit) == sizeof(RaycastHit), "one layout on both sides");

void ToScript(const RaycastHit& hit, ScriptRaycastHit& record)
{
    record.point = hit.point;
    record.normal = hit.normal;
    record.faceIndex = static_cast<int32_t>(hit.faceID);
    record.distance = hit.distance;
    record.barycentricCoordinate = hit.barycentricCoordinate;
    record.collider = GetScriptingWrapper(hit.collider);
}

// The unit ray of a query, or false when it cannot be cast: a value that is not finite, or a
// distance that is not a number (both logged), a
// direction too short to point anywhere (silently, a degenerate ray hits nothing) or no service.
bool PrepareRay(const char* query, const Vector3f& origin, const Vector3f& direction, float maxDistance, Ray& ray,
                IRaycast*& service)
{
    if (!IsQueryRayFinite(query, origin, direction) || !IsQueryDistanceANumber(query, maxDistance))
        return false;
    const float length = Magnitude(direction);
    if (length <= kMinimumQueryDirectionLength)
        return false;
    service = GetPhysicsQueriesOrLog(query);
    ray = Ray{origin, direction / length};
    return service != nullptr;
}

// An infinite distance reaches the service as the largest float.
float CastDistance(float maxDistance)
{
    return std::isinf(maxDistance) && maxDistance > 0.0f ? FLT_MAX : maxDistance;
}

bool Physics_Internal_Raycast(const Vector3f* origin, const Vector3f* direction, ScriptRaycastHit* hit,
                              float maxDistance, int32_t layerMask, int32_t triggerInteraction)
{
    hit->collider = nullptr;
    Ray ray;
    IRaycast* service = nullptr;
    if (!PrepareRay("Physics.Raycast", *origin, *direction, maxDistance, ray, service))
        return false;
    RaycastHit found{};
    if (!service->Raycast(ray, static_cast<uint32_t>(layerMask),
                          static_cast<QueryTriggerInteraction>(triggerInteraction), found, CastDistance(maxDistance)))
        return false;
    ToScript(found, *hit);
    return true;
}

ScriptingArrayPtr Physics_RaycastAll(const Vector3f* origin, const Vector3f* direction, float maxDistance,
                                     int32_t layerMask, int32_t triggerInteraction)
{
    ScriptingClassPtr hitClass = GetScriptingClassOrLog("KestrumEngine.dll", "KestrumEngine", "RaycastHit");
    if (hitClass == nullptr)
        return nullptr;
    Ray ray;
    IRaycast* service = nullptr;
    dynamic_array<RaycastHit> hits(MemoryLabel::Physics);
    if (PrepareRay("Physics.RaycastAll", *origin, *direction, maxDistance, ray, service))
        service->RaycastAll(ray, static_cast<uint32_t>(layerMask),
                            static_cast<QueryTriggerInteraction>(triggerInteraction), hits, CastDistance(maxDistance));
    // Exactly as long as the service's list, however many hits it found.
    ScriptingArrayPtr result = ScriptingArrayNew(hitClass, static_cast<int64_t>(hits.size()));
    for (size_t index = 0; index < hits.size(); ++index)
        ToScript(hits[index], *static_cast<ScriptRaycastHit*>(
                                  ScriptingArrayElementAddress(result, index, sizeof(ScriptRaycastHit))));
    return result;
}

const InternalCallEntry kPhysicsQueryNatives[] = {
    {"KestrumEngine.Physics::INTERNAL_CALL_Internal_Raycast", reinterpret_cast<const void*>(&Physics_Internal_Raycast)},
    {"KestrumEngine.Physics::INTERNAL_CALL_RaycastAll", reinterpret_cast<const void*>(&Physics_RaycastAll)},
};
}

InternalCallFamily GetPhysicsQueryNatives()
{
    return MakeInternalCallFamily(kPhysicsQueryNatives);
}
