/*
 * Casts 3D rays by handing the query to the engine through two internal calls, one for a single
 * hit and one for an array of hits. The Ray overloads split the ray into origin and direction, the
 * overloads without a trigger setting fill in UseGlobal, and both end in the full form, which
 * passes the vectors on by address. No state is kept between calls. The definitions at the end
 * register the overloads with the runtime under their shared script names.
 */
#include "ScriptAPI/Physics/Physics.h"

#include "Platform/Corvane/Array.h"
#include "ScriptAPI/Bindings/InternalCallBinding.h"
#include "ScriptAPI/KestrumEngineAssembly.h"

namespace KestrumEngine
{
// The vectors arrive by value, so the addresses taken here are those of local copies that live
// until the engine returns. hitInfo is the caller's own record, written in place. It is not
// cleared here first, so test the returned bool before reading it.
bool Physics::Raycast(Vector3 origin, Vector3 direction, RaycastHit& hitInfo, float maxDistance, int32_t layerMask,
                      QueryTriggerInteraction queryTriggerInteraction)
{
    return INTERNAL_CALL_Internal_Raycast(&origin, &direction, &hitInfo, maxDistance, layerMask,
                                          queryTriggerInteraction);
}

// Makes the same engine call as the full Raycast, which doesn't come through here. A change to how
// the arguments are passed has to be made in both.
bool Physics::Internal_Raycast(Vector3 origin, Vector3 direction, RaycastHit& hitInfo, float maxDistance,
                               int32_t layerMask, QueryTriggerInteraction queryTriggerInteraction)
{
    return INTERNAL_CALL_Internal_Raycast(&origin, &direction, &hitInfo, maxDistance, layerMask,
                                          queryTriggerInteraction);
}

bool Physics::Raycast(Ray ray, RaycastHit& hitInfo, float maxDistance, int32_t layerMask)
{
    // The fifth argument picks the overload below; without it this call would match its own
    // signature and recurse without end.
    return Raycast(ray, hitInfo, maxDistance, layerMask, QueryTriggerInteraction::UseGlobal);
}

bool Physics::Raycast(Ray ray, RaycastHit& hitInfo, float maxDistance, int32_t layerMask,
                      QueryTriggerInteraction queryTriggerInteraction)
{
    return Raycast(ray.get_origin(), ray.get_direction(), hitInfo, maxDistance, layerMask, queryTriggerInteraction);
}

corvane::Array<RaycastHit>* Physics::RaycastAll(Vector3 origin, Vector3 direction, float maxDistance, int32_t layerMask,
                                                QueryTriggerInteraction queryTriggerInteraction)
{
    return INTERNAL_CALL_RaycastAll(&origin, &direction, maxDistance, layerMask, queryTriggerInteraction);
}

corvane::Array<RaycastHit>* Physics::RaycastAll(Vector3 origin, Vector3 direction, float maxDistance, int32_t layerMask)
{
    return RaycastAll(origin, direction, maxDistance, layerMask, QueryTriggerInteraction::UseGlobal);
}

corvane::Array<RaycastHit>* Physics::RaycastAll(Ray ray, float maxDistance, int32_t layerMask)
{
    return RaycastAll(ray, maxDistance, layerMask, QueryTriggerInteraction::UseGlobal);
}

// Takes four arguments, as the vector form without a trigger setting does. The types tell them
// apart, since a scoped enum doesn't convert to the int32_t layer mask.
corvane::Array<RaycastHit>* Physics::RaycastAll(Ray ray, float maxDistance, int32_t layerMask,
                                                QueryTriggerInteraction queryTriggerInteraction)
{
    return RaycastAll(ray.get_origin(), ray.get_direction(), maxDistance, layerMask, queryTriggerInteraction);
}

// The text names the engine function by its script signature, and the function type after it has
// to list the same parameters in the same order: Vector3& becomes Vector3*, System.Single float
// and System.Int32 int32_t. The C++ compiler can't compare the two, so change them together.
bool Physics::INTERNAL_CALL_Internal_Raycast(Vector3* origin, Vector3* direction, RaycastHit* hitInfo,
                                             float maxDistance, int32_t layerMask,
                                             QueryTriggerInteraction queryTriggerInteraction)
{
    return KS_INTERNAL_CALL("KestrumEngine.Physics::INTERNAL_CALL_Internal_Raycast(KestrumEngine.Vector3&,"
                            "KestrumEngine.Vector3&,KestrumEngine.RaycastHit&,System.Single,System.Int32,"
                            "KestrumEngine.QueryTriggerInteraction)",
                            bool(Vector3*, Vector3*, RaycastHit*, float, int32_t, QueryTriggerInteraction))(
        origin, direction, hitInfo, maxDistance, layerMask, queryTriggerInteraction);
}

corvane::Array<RaycastHit>* Physics::INTERNAL_CALL_RaycastAll(Vector3* origin, Vector3* direction, float maxDistance,
                                                              int32_t layerMask,
                                                              QueryTriggerInteraction queryTriggerInteraction)
{
    return KS_INTERNAL_CALL("KestrumEngine.Physics::INTERNAL_CALL_RaycastAll(KestrumEngine.Vector3&,"
                            "KestrumEngine.Vector3&,System.Single,System.Int32,KestrumEngine.QueryTriggerInteraction)",
                            corvane::Array<RaycastHit> * (Vector3*, Vector3*, float, int32_t, QueryTriggerInteraction))(
        origin, direction, maxDistance, layerMask, queryTriggerInteraction);
}

namespace
{
using RaycastFromPoint = bool (*)(Vector3, Vector3, RaycastHit&, float, int32_t, QueryTriggerInteraction);
using RaycastAlongRay = bool (*)(Ray, RaycastHit&, float, int32_t);
using RaycastAlongRayWith = bool (*)(Ray, RaycastHit&, float, int32_t, QueryTriggerInteraction);
using AllFromPointWith = corvane::Array<RaycastHit>* (*)(Vector3, Vector3, float, int32_t, QueryTriggerInteraction);
using AllFromPoint = corvane::Array<RaycastHit>* (*)(Vector3, Vector3, float, int32_t);
using AllAlongRay = corvane::Array<RaycastHit>* (*)(Ray, float, int32_t);
using AllAlongRayWith = corvane::Array<RaycastHit>* (*)(Ray, float, int32_t, QueryTriggerInteraction);
}

// An overloaded name has no single address, so the casts to the aliases above pick one:
// RaycastAlongRay takes the four-argument Ray form, RaycastAlongRayWith the five-argument one. A
// new overload needs its own alias and entry.
CORVANE_DEFINE_ENUM(QueryTriggerInteraction, KestrumEngineAssembly, "KestrumEngine", "QueryTriggerInteraction",
                    corvane::kClassPublic, CORVANE_ENUM_VALUE(UseGlobal), CORVANE_ENUM_VALUE(Ignore),
                    CORVANE_ENUM_VALUE(Collide))
CORVANE_DEFINE_CLASS(Physics, KestrumEngineAssembly, "KestrumEngine", "Physics",
                     corvane::kClassPublic | corvane::kClassSealed,
                     CORVANE_METHOD_NAMED("Raycast", static_cast<RaycastFromPoint>(&Physics::Raycast)),
                     CORVANE_METHOD_NAMED("Raycast", static_cast<RaycastAlongRay>(&Physics::Raycast)),
                     CORVANE_METHOD_NAMED("Raycast", static_cast<RaycastAlongRayWith>(&Physics::Raycast)),
                     CORVANE_METHOD(Internal_Raycast),
                     CORVANE_METHOD_NAMED("RaycastAll", static_cast<AllFromPointWith>(&Physics::RaycastAll)),
                     CORVANE_METHOD_NAMED("RaycastAll", static_cast<AllFromPoint>(&Physics::RaycastAll)),
                     CORVANE_METHOD_NAMED("RaycastAll", static_cast<AllAlongRay>(&Physics::RaycastAll)),
                     CORVANE_METHOD_NAMED("RaycastAll", static_cast<AllAlongRayWith>(&Physics::RaycastAll)),
                     CORVANE_METHOD(INTERNAL_CALL_Internal_Raycast), CORVANE_METHOD(INTERNAL_CALL_RaycastAll))
}
