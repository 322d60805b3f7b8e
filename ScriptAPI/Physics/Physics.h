#pragma once

#include "ScriptAPI/Math/Bounds.h"
#include "ScriptAPI/Physics/RaycastHit.h"

namespace corvane
{
template<class T>
class Array;
}

namespace KestrumEngine
{
// Whether a query reports trigger colliders: as the physics settings say, never, or always.
enum class QueryTriggerInteraction : int32_t
{
    UseGlobal = 0,
    Ignore = 1,
    Collide = 2,
};
CORVANE_DECLARE_ENUM(QueryTriggerInteraction)

// The 3D ray queries. Every overload passes on the distance and layer mask it is given; a
// direction shorter than 1e-5 hits nothing.
class Physics : public corvane::Object
{
    CORVANE_CLASS(Physics, corvane::Object)
    // The closest hit along the ray, written to the record; false on a miss.
    static bool Raycast(Vector3 origin, Vector3 direction, RaycastHit& hitInfo, float maxDistance, int32_t layerMask,
                        QueryTriggerInteraction queryTriggerInteraction);
    static bool Internal_Raycast(Vector3 origin, Vector3 direction, RaycastHit& hitInfo, float maxDistance,
                                 int32_t layerMask, QueryTriggerInteraction queryTriggerInteraction);
    static bool Raycast(Ray ray, RaycastHit& hitInfo, float maxDistance, int32_t layerMask);
    static bool Raycast(Ray ray, RaycastHit& hitInfo, float maxDistance, int32_t layerMask,
                        QueryTriggerInteraction queryTriggerInteraction);
    // Every hit along the ray, in the order the physics module reports them.
    static corvane::Array<RaycastHit>* RaycastAll(Vector3 origin, Vector3 direction, float maxDistance,
                                                  int32_t layerMask, QueryTriggerInteraction queryTriggerInteraction);
    static corvane::Array<RaycastHit>* RaycastAll(Vector3 origin, Vector3 direction, float maxDistance,
                                                  int32_t layerMask);
    static corvane::Array<RaycastHit>* RaycastAll(Ray ray, float maxDistance, int32_t layerMask);
    static corvane::Array<RaycastHit>* RaycastAll(Ray ray, float maxDistance, int32_t layerMask,
                                                  QueryTriggerInteraction queryTriggerInteraction);

    static bool INTERNAL_CALL_Internal_Raycast(Vector3* origin, Vector3* direction, RaycastHit* hitInfo,
                                               float maxDistance, int32_t layerMask,
                                               QueryTriggerInteraction queryTriggerInteraction);
    static corvane::Array<RaycastHit>* INTERNAL_CALL_RaycastAll(Vector3* origin, Vector3* direction, float maxDistance,
                                                                int32_t layerMask,
                                                                QueryTriggerInteraction queryTriggerInteraction);
};
}
