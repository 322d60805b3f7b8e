/*
 * Runs 2D ray and point queries by forwarding them to the engine, with the class initialiser made
 * to run first. The public queries add an infinite depth range where they take none from the
 * caller, and pass vectors by address to the INTERNAL_CALL wrappers, which bind to the engine
 * functions. EnsureInitialized stands at the head of the wrappers as well as the queries, so entry
 * at either level sets up the static list before the engine is reached.
 */
#include "ScriptAPI/Physics/Physics2D.h"

#include "Platform/Corvane/Array.h"
#include "Platform/Corvane/ClassInitialization.h"
#include "Platform/Corvane/System/GenericList.h"
#include "ScriptAPI/Bindings/InternalCallBinding.h"
#include "ScriptAPI/KestrumEngineAssembly.h"
#include "ScriptAPI/Physics/Collider2D.h"

#include <limits>

namespace KestrumEngine
{
namespace
{
// Stands for no depth limit: any finite z lies between -kInfinity and kInfinity, while a large
// finite bound such as 1000 would shut out a collider at z 1500.
constexpr float kInfinity = std::numeric_limits<float>::infinity();
}

// The class initialiser, handed to the runtime by the class definition at the end. A direct call
// would replace the list with a new one, so the queries go through EnsureInitialized.
void Physics2D::Initialize()
{
    m_LastDisabledRigidbody2D = System::Collections::Generic::List<corvane::Object*>::New();
}

// Leaves it to the runtime to run Initialize. A four-argument Raycast passes through here four
// times, once in each function on its way to the engine, because those functions can also be
// called on their own.
void Physics2D::EnsureInitialized()
{
    corvane::EnsureClassInitialized(corvane::ClassOf<Physics2D>());
}

RaycastHit2D Physics2D::Raycast(Vector2 origin, Vector2 direction, float distance, int32_t layerMask)
{
    EnsureInitialized();
    return Raycast(origin, direction, distance, layerMask, -kInfinity, kInfinity);
}

RaycastHit2D Physics2D::Raycast(Vector2 origin, Vector2 direction, float distance, int32_t layerMask, float minDepth,
                                float maxDepth)
{
    EnsureInitialized();
    // The braces zero the record, so its collider is null unless the engine writes one.
    // Internal_Raycast returns nothing, which leaves the collider as the caller's sign of a hit.
    RaycastHit2D hit{};
    Internal_Raycast(origin, direction, distance, layerMask, minDepth, maxDepth, hit);
    return hit;
}

// Drops the int32_t that the engine call returns; the outcome reaches the caller through
// raycastHit, which is the caller's own record and is not cleared here.
void Physics2D::Internal_Raycast(Vector2 origin, Vector2 direction, float distance, int32_t layerMask, float minDepth,
                                 float maxDepth, RaycastHit2D& raycastHit)
{
    EnsureInitialized();
    INTERNAL_CALL_Internal_Raycast(&origin, &direction, distance, layerMask, minDepth, maxDepth, &raycastHit);
}

corvane::Array<RaycastHit2D>* Physics2D::RaycastAll(Vector2 origin, Vector2 direction, float distance,
                                                    int32_t layerMask)
{
    EnsureInitialized();
    return INTERNAL_CALL_RaycastAll(&origin, &direction, distance, layerMask, -kInfinity, kInfinity);
}

// The 3D ray is passed whole, as the address of the local copy. No depth range goes with it, since
// the ray itself can run through z and distance is its limit.
corvane::Array<RaycastHit2D>* Physics2D::GetRayIntersectionAll(Ray ray, float distance, int32_t layerMask)
{
    EnsureInitialized();
    return INTERNAL_CALL_GetRayIntersectionAll(&ray, distance, layerMask);
}

Collider2D* Physics2D::OverlapPoint(Vector2 point, int32_t layerMask)
{
    EnsureInitialized();
    return INTERNAL_CALL_OverlapPoint(&point, layerMask, -kInfinity, kInfinity);
}

corvane::Array<Collider2D*>* Physics2D::OverlapPointAll(Vector2 point, int32_t layerMask)
{
    EnsureInitialized();
    return INTERNAL_CALL_OverlapPointAll(&point, layerMask, -kInfinity, kInfinity);
}

// The signature text and the function type must agree parameter by parameter. minDepth and
// maxDepth are both floats, so swapping them would still compile and would turn the range round.
int32_t Physics2D::INTERNAL_CALL_Internal_Raycast(Vector2* origin, Vector2* direction, float distance,
                                                  int32_t layerMask, float minDepth, float maxDepth,
                                                  RaycastHit2D* raycastHit)
{
    EnsureInitialized();
    return KS_INTERNAL_CALL("KestrumEngine.Physics2D::INTERNAL_CALL_Internal_Raycast(KestrumEngine.Vector2&,"
                            "KestrumEngine.Vector2&,System.Single,System.Int32,System.Single,System.Single,"
                            "KestrumEngine.RaycastHit2D&)",
                            int32_t(Vector2*, Vector2*, float, int32_t, float, float, RaycastHit2D*))(
        origin, direction, distance, layerMask, minDepth, maxDepth, raycastHit);
}

corvane::Array<RaycastHit2D>* Physics2D::INTERNAL_CALL_RaycastAll(Vector2* origin, Vector2* direction, float distance,
                                                                  int32_t layerMask, float minDepth, float maxDepth)
{
    EnsureInitialized();
    return KS_INTERNAL_CALL("KestrumEngine.Physics2D::INTERNAL_CALL_RaycastAll(KestrumEngine.Vector2&,"
                            "KestrumEngine.Vector2&,System.Single,System.Int32,System.Single,System.Single)",
                            corvane::Array<RaycastHit2D> * (Vector2*, Vector2*, float, int32_t, float, float))(
        origin, direction, distance, layerMask, minDepth, maxDepth);
}

corvane::Array<RaycastHit2D>* Physics2D::INTERNAL_CALL_GetRayIntersectionAll(Ray* ray, float distance,
                                                                             int32_t layerMask)
{
    EnsureInitialized();
    return KS_INTERNAL_CALL("KestrumEngine.Physics2D::INTERNAL_CALL_GetRayIntersectionAll(KestrumEngine.Ray&,"
                            "System.Single,System.Int32)",
                            corvane::Array<RaycastHit2D> * (Ray*, float, int32_t))(ray, distance, layerMask);
}

Collider2D* Physics2D::INTERNAL_CALL_OverlapPoint(Vector2* point, int32_t layerMask, float minDepth, float maxDepth)
{
    EnsureInitialized();
    return KS_INTERNAL_CALL("KestrumEngine.Physics2D::INTERNAL_CALL_OverlapPoint(KestrumEngine.Vector2&,System.Int32,"
                            "System.Single,System.Single)",
                            Collider2D * (Vector2*, int32_t, float, float))(point, layerMask, minDepth, maxDepth);
}

corvane::Array<Collider2D*>* Physics2D::INTERNAL_CALL_OverlapPointAll(Vector2* point, int32_t layerMask, float minDepth,
                                                                      float maxDepth)
{
    EnsureInitialized();
    return KS_INTERNAL_CALL("KestrumEngine.Physics2D::INTERNAL_CALL_OverlapPointAll(KestrumEngine.Vector2&,"
                            "System.Int32,System.Single,System.Single)",
                            corvane::Array<Collider2D*> * (Vector2*, int32_t, float, float))(point, layerMask, minDepth,
                                                                                             maxDepth);
}

namespace
{
using RaycastFourArguments = RaycastHit2D (*)(Vector2, Vector2, float, int32_t);
using RaycastWithDepths = RaycastHit2D (*)(Vector2, Vector2, float, int32_t, float, float);
}

// WithInitializer ties Initialize to the class; without it the list would stay null. Raycast is
// the one overloaded name here, so it needs casts where the other methods are registered by name
// alone.
CORVANE_DEFINE_CLASS(Physics2D, KestrumEngineAssembly, "KestrumEngine", "Physics2D",
                     corvane::kClassPublic | corvane::kClassSealed, corvane::WithInitializer(&Physics2D::Initialize),
                     CORVANE_STATIC_FIELD(m_LastDisabledRigidbody2D, corvane::kFieldPrivate),
                     CORVANE_METHOD_NAMED("Raycast", static_cast<RaycastFourArguments>(&Physics2D::Raycast)),
                     CORVANE_METHOD_NAMED("Raycast", static_cast<RaycastWithDepths>(&Physics2D::Raycast)),
                     CORVANE_METHOD(Internal_Raycast), CORVANE_METHOD(RaycastAll),
                     CORVANE_METHOD(GetRayIntersectionAll), CORVANE_METHOD(OverlapPoint),
                     CORVANE_METHOD(OverlapPointAll), CORVANE_METHOD(INTERNAL_CALL_Internal_Raycast),
                     CORVANE_METHOD(INTERNAL_CALL_RaycastAll), CORVANE_METHOD(INTERNAL_CALL_GetRayIntersectionAll),
                     CORVANE_METHOD(INTERNAL_CALL_OverlapPoint), CORVANE_METHOD(INTERNAL_CALL_OverlapPointAll))
}
