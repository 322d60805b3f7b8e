/*
 * Answers raycasts, ray intersections and point overlaps for script code. Each entry point lets
 * the 2D physics module fill a temporary list of hits or colliders and then converts that list
 * into a script struct, an array or a wrapper. The two raycasts share CastAll, the two point
 * queries share OverlapAll, and all four build their filter with MakeFilter. Refused input or an
 * absent module leaves the list empty, which script code sees as no hit.
 */
#include "Runtime/Physics2D/Collider2D.h"
#include "Runtime/Physics2D/IPhysics2D.h"
#include "Runtime/Scripting/Bridge/ScriptingApi.h"
#include "Runtime/Scripting/Bridge/ScriptingMethodLookup.h"
#include "Runtime/Scripting/Natives/NativeFamilies.h"
#include "Runtime/Scripting/Natives/PhysicsQueryChecks.h"
#include "Runtime/Scripting/Objects/ScriptingObjectWrapper.h"

#include <cfloat>
#include <cmath>
#include <utility>

// The script API's 2D queries, answered by the 2D physics module.
namespace
{
// An infinite distance is cast kPhysics2DInfiniteCastDistance far; the hit's fraction is then
// multiplied by that distance.
constexpr float kInfiniteCastDistance = kPhysics2DInfiniteCastDistance;

// A hit as script code holds it: the engine's record with the collider's script object in place of
// the collider.
struct ScriptRaycastHit2D
{
    Vector2f centroid;
    Vector2f point;
    Vector2f normal;
    float distance;
    float fraction;
    ScriptingObjectPtr collider;
};
// Only the total size is checked here. The records are written straight into script memory, so the
// order and types of the fields must be kept equal to the script struct by hand.
static_assert(sizeof(ScriptRaycastHit2D) == sizeof(RaycastHit2D), "one layout on both sides");

void ToScript(const RaycastHit2D& hit, ScriptRaycastHit2D& record)
{
    record.centroid = hit.centroid;
    record.point = hit.point;
    record.normal = hit.normal;
    record.distance = hit.distance;
    record.fraction = hit.fraction;
    // The engine pointer means nothing to script code, which holds objects by their wrappers.
    record.collider = GetScriptingWrapper(hit.collider);
}

ScriptingArrayPtr ToScriptArray(const dynamic_array<RaycastHit2D>& hits)
{
    ScriptingClassPtr hitClass = GetScriptingClassOrLog("KestrumEngine.dll", "KestrumEngine", "RaycastHit2D");
    // Null means that the script class was not found; a query without hits gives an array of
    // length 0 instead.
    if (hitClass == nullptr)
        return nullptr;
    // Exactly as long as the module's list, however many hits it found.
    ScriptingArrayPtr result = ScriptingArrayNew(hitClass, static_cast<int64_t>(hits.size()));
    // The elements are structs stored inline, so each one is filled in place at its own address
    // rather than set as a reference.
    for (size_t index = 0; index < hits.size(); ++index)
        ToScript(hits[index], *static_cast<ScriptRaycastHit2D*>(
                                  ScriptingArrayElementAddress(result, index, sizeof(ScriptRaycastHit2D))));
    return result;
}

// Infinite depths become the largest floats of their sign; depths in the wrong order are swapped.
Physics2DQueryFilter MakeFilter(int32_t layerMask, float minDepth, float maxDepth)
{
    // Finite depths pass unchanged, and the sign survives: minus infinity becomes -FLT_MAX.
    auto bounded = [](float depth) { return std::isinf(depth) ? std::copysign(FLT_MAX, depth) : depth; };
    Physics2DQueryFilter filter{static_cast<uint32_t>(layerMask), bounded(minDepth), bounded(maxDepth)};
    // The swap comes after the bounding. A range from 5 to minus infinity ends as -FLT_MAX to 5.
    if (filter.minDepth > filter.maxDepth)
        std::swap(filter.minDepth, filter.maxDepth);
    return filter;
}

// Every hit of the cast, nearest first. A cast of no length or direction reports the colliders
// that hold the origin, at fraction 0 (a segment of no length would be refused by the world).
void CastAll(const char* query, const Vector2f& origin, const Vector2f& direction, float distance,
             const Physics2DQueryFilter& filter, dynamic_array<RaycastHit2D>& hits)
{
    // An early return leaves the list as the caller passed it, which is empty for both callers.
    if (!IsQueryRayFinite(query, origin, direction) || !IsQueryDistanceANumber(query, distance))
        return;
    IPhysics2D* physics = GetPhysics2DQueriesOrLog(query);
    if (physics == nullptr)
        return;
    const float length = std::sqrt(direction.x * direction.x + direction.y * direction.y);
    // Zero and negative distances end here as well as directions that are too short, so the
    // division by the length further down only sees lengths of at least the minimum.
    if (length < kMinimumQueryDirectionLength || !(distance > 0.0f))
    {
        // A point query knows no surface, so the hits made from it carry the origin as centroid
        // and point, a zero normal and distance 0.
        dynamic_array<Collider2D*> colliders(MemoryLabel::Physics2D);
        physics->OverlapPointAll(origin, filter, colliders);
        for (Collider2D* collider : colliders)
            hits.push_back(RaycastHit2D{origin, origin, Vector2f(0.0f, 0.0f), 0.0f, 0.0f, collider});
        return;
    }
    const bool infinite = std::isinf(distance);
    // Scaling to unit length makes the distance independent of how long a vector the script
    // passed: direction (3, 4) has length 5 and is cast as (0.6, 0.8).
    physics->RaycastAll(origin, direction * (1.0f / length), infinite ? kInfiniteCastDistance : distance, filter, hits);
    if (infinite)
    {
        for (RaycastHit2D& hit : hits)
            hit.fraction *= kInfiniteCastDistance;
    }
}

// Runs the full cast and keeps its first entry, which is the nearest. The result is the number of
// hits written, 0 or 1; with 0 the caller's record is left untouched.
int32_t Physics2D_Internal_Raycast(const Vector2f* origin, const Vector2f* direction, float distance, int32_t layerMask,
                                   float minDepth, float maxDepth, ScriptRaycastHit2D* hit)
{
    dynamic_array<RaycastHit2D> hits(MemoryLabel::Physics2D);
    CastAll("Physics2D.Raycast", *origin, *direction, distance, MakeFilter(layerMask, minDepth, maxDepth), hits);
    if (hits.empty())
        return 0;
    ToScript(hits[0], *hit);
    return 1;
}

ScriptingArrayPtr Physics2D_RaycastAll(const Vector2f* origin, const Vector2f* direction, float distance,
                                       int32_t layerMask, float minDepth, float maxDepth)
{
    dynamic_array<RaycastHit2D> hits(MemoryLabel::Physics2D);
    CastAll("Physics2D.RaycastAll", *origin, *direction, distance, MakeFilter(layerMask, minDepth, maxDepth), hits);
    return ToScriptArray(hits);
}

ScriptingArrayPtr Physics2D_GetRayIntersectionAll(const Ray* ray, float distance, int32_t layerMask)
{
    constexpr const char* kQuery = "Physics2D.GetRayIntersectionAll";
    dynamic_array<RaycastHit2D> hits(MemoryLabel::Physics2D);
    const float length = Magnitude(ray->direction);
    // A direction that is too short or a distance that is not positive skips the query and gives
    // an empty array. Unlike CastAll there is no fallback to the colliders at the origin, and no
    // depth range is taken.
    if (IsQueryRayFinite(kQuery, ray->origin, ray->direction) && IsQueryDistanceANumber(kQuery, distance) &&
        length >= kMinimumQueryDirectionLength && distance > 0.0f)
    {
        if (IPhysics2D* physics = GetPhysics2DQueriesOrLog(kQuery))
            physics->GetRayIntersectionAll(Ray{ray->origin, ray->direction / length},
                                           std::isinf(distance) ? kInfiniteCastDistance : distance,
                                           static_cast<uint32_t>(layerMask), hits);
    }
    return ToScriptArray(hits);
}

// The colliders that hold the point; none for a point that is not finite (logged).
void OverlapAll(const char* query, const Vector2f& point, const Physics2DQueryFilter& filter,
                dynamic_array<Collider2D*>& colliders)
{
    // The zero direction is always finite, so the ray check comes down to a check of the point.
    if (!IsQueryRayFinite(query, point, Vector2f(0.0f, 0.0f)))
        return;
    if (IPhysics2D* physics = GetPhysics2DQueriesOrLog(query))
        physics->OverlapPointAll(point, filter, colliders);
}

ScriptingObjectPtr Physics2D_OverlapPoint(const Vector2f* point, int32_t layerMask, float minDepth, float maxDepth)
{
    dynamic_array<Collider2D*> colliders(MemoryLabel::Physics2D);
    OverlapAll("Physics2D.OverlapPoint", *point, MakeFilter(layerMask, minDepth, maxDepth), colliders);
    // When several colliders hold the point, the order of the module's list decides which one is
    // returned.
    return colliders.empty() ? ScriptingNullObject() : GetScriptingWrapper(colliders[0]);
}

ScriptingArrayPtr Physics2D_OverlapPointAll(const Vector2f* point, int32_t layerMask, float minDepth, float maxDepth)
{
    // The class is looked up before the query, so a missing class returns null without any physics
    // work.
    ScriptingClassPtr colliderClass = GetScriptingClassOrLog("KestrumEngine.dll", "KestrumEngine", "Collider2D");
    if (colliderClass == nullptr)
        return nullptr;
    dynamic_array<Collider2D*> colliders(MemoryLabel::Physics2D);
    OverlapAll("Physics2D.OverlapPointAll", *point, MakeFilter(layerMask, minDepth, maxDepth), colliders);
    ScriptingArrayPtr result = ScriptingArrayNew(colliderClass, static_cast<int64_t>(colliders.size()));
    for (size_t index = 0; index < colliders.size(); ++index)
        ScriptingArraySetReference(result, index, GetScriptingWrapper(colliders[index]));
    return result;
}

// The script names carry an INTERNAL_CALL_ prefix that the functions lack, so the rows are written
// out. Vectors, rays and the hit record arrive as pointers that must stay valid during the call.
const InternalCallEntry kPhysics2DQueryNatives[] = {
    {"KestrumEngine.Physics2D::INTERNAL_CALL_Internal_Raycast",
     reinterpret_cast<const void*>(&Physics2D_Internal_Raycast)},
    {"KestrumEngine.Physics2D::INTERNAL_CALL_RaycastAll", reinterpret_cast<const void*>(&Physics2D_RaycastAll)},
    {"KestrumEngine.Physics2D::INTERNAL_CALL_GetRayIntersectionAll",
     reinterpret_cast<const void*>(&Physics2D_GetRayIntersectionAll)},
    {"KestrumEngine.Physics2D::INTERNAL_CALL_OverlapPoint", reinterpret_cast<const void*>(&Physics2D_OverlapPoint)},
    {"KestrumEngine.Physics2D::INTERNAL_CALL_OverlapPointAll",
     reinterpret_cast<const void*>(&Physics2D_OverlapPointAll)},
};
}

InternalCallFamily GetPhysics2DQueryNatives()
{
    return MakeInternalCallFamily(kPhysics2DQueryNatives);
}
