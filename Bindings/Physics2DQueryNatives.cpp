/*
 * Answers script raycasts, ray intersections and point overlaps from the 2D physics module.
 * Queries that take depths first build a layer-and-depth filter, then go through a shared helper
 * that turns away unusable input or a missing module; the ray intersection makes the same checks
 * itself. Results are gathered in a local native list and converted to script values at the end. A
 * query that is turned away leaves that list empty, so script code gets the same answer as when
 * nothing was hit. Natives are bound by untyped address, so a changed signature must be matched in
 * the script declaration.
 */
#include "Bindings/NativeFamilies.h"
#include "Bindings/PhysicsQueryChecks.h"
#include "Runtime/CoreServices/Modules/IPhysics2D.h"
#include "Runtime/Interfaces/RaycastHit.h"
#include "Runtime/Physics2D/Collider2D.h"
#include "Runtime/Physics2D/Physics2DScriptClasses.h"
#include "Runtime/Physics2D/RaycastHit2D.h"
#include "Runtime/Scripting/Bridge/ScriptingApi.h"
#include "Runtime/Scripting/Bridge/ScriptingMethodLookup.h"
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

// The fraction of an unbounded cast is the distance travelled.
void ScaleFractionsOfUnboundedCast(dynamic_array<RaycastHit2D>& hits)
{
    // A hit 250 units out on the 100000-unit cast arrives as fraction 0.0025 and leaves as 250.
    // Running this twice on one list would scale it twice.
    for (RaycastHit2D& hit : hits)
        hit.fraction *= kInfiniteCastDistance;
}

// Infinite depths become the largest floats of their sign; depths in the wrong order are swapped.
Physics2DQueryFilter MakeFilter(int32_t layerMask, float minDepth, float maxDepth)
{
    // copysign keeps the direction of an infinite depth: negative infinity becomes -FLT_MAX.
    // Finite depths pass unchanged.
    auto bounded = [](float depth) { return std::isinf(depth) ? std::copysign(FLT_MAX, depth) : depth; };
    // The mask keeps its bit pattern in the cast, so a script value of -1 selects all 32 layer
    // bits.
    Physics2DQueryFilter filter{static_cast<uint32_t>(layerMask), bounded(minDepth), bounded(maxDepth)};
    // The order is tested after bounding, so a range given as +infinity to -infinity ends up as
    // -FLT_MAX to FLT_MAX.
    if (filter.minDepth > filter.maxDepth)
        std::swap(filter.minDepth, filter.maxDepth);
    return filter;
}

// Every hit of the cast, nearest first. A cast of no length or direction reports the colliders
// that hold the origin (when queries may start in colliders), at fraction 0.
void CastAll(const char* query, const Vector2f& origin, const Vector2f& direction, float distance,
             const Physics2DQueryFilter& filter, dynamic_array<RaycastHit2D>& hits)
{
    // The second check is skipped when the first fails, so a bad call logs one error. Both come
    // before the module lookup, so bad input never uses up the lookup's one-time report.
    if (!IsQueryRayFinite(query, origin, direction) || !IsQueryDistanceANumber(query, distance))
        return;
    IPhysics2D* physics = GetPhysics2DQueriesOrLog(query);
    if (physics == nullptr)
        return;
    const float length = std::sqrt(direction.x * direction.x + direction.y * direction.y);
    // Testing the length first avoids dividing by zero. The zero vector is still handed to the
    // module, which is how a cast without direction can report colliders at its origin. A
    // direction of (3, 4) has length 5 and becomes (0.6, 0.8).
    const Vector2f unit = length < kMinimumQueryDirectionLength ? Vector2f(0.0f, 0.0f) : direction * (1.0f / length);
    const bool infinite = std::isinf(distance);
    physics->RaycastAll(origin, unit, infinite ? kInfiniteCastDistance : distance, filter, hits);
    // Hits of a finite cast keep their fraction of the requested distance; only the substituted
    // distance is multiplied back in.
    if (infinite)
        ScaleFractionsOfUnboundedCast(hits);
}

int32_t Physics2D_Internal_Raycast(const Vector2f* origin, const Vector2f* direction, float distance, int32_t layerMask,
                                   float minDepth, float maxDepth, ScriptingRaycastHit2D* hit)
{
    dynamic_array<RaycastHit2D> hits(MemoryLabel::Physics2D);
    CastAll("Physics2D.Raycast", *origin, *direction, distance, MakeFilter(layerMask, minDepth, maxDepth), hits);
    // On a miss the caller's hit record is left unwritten, so script code has to go by the
    // returned 0 or 1.
    if (hits.empty())
        return 0;
    *hit = ConvertRaycastHit2DToScripting(hits[0]);
    return 1;
}

ScriptingArrayPtr Physics2D_RaycastAll(const Vector2f* origin, const Vector2f* direction, float distance,
                                       int32_t layerMask, float minDepth, float maxDepth)
{
    dynamic_array<RaycastHit2D> hits(MemoryLabel::Physics2D);
    CastAll("Physics2D.RaycastAll", *origin, *direction, distance, MakeFilter(layerMask, minDepth, maxDepth), hits);
    // Runs for an empty list too, so a rejected cast and a cast without hits take the same path.
    return ConvertRaycastHits2DToScripting(hits.data(), hits.size());
}

ScriptingArrayPtr Physics2D_GetRayIntersectionAll(const Ray* ray, float distance, int32_t layerMask)
{
    constexpr const char* kQuery = "Physics2D.GetRayIntersectionAll";
    dynamic_array<RaycastHit2D> hits(MemoryLabel::Physics2D);
    const float length = Magnitude(ray->direction);
    // Unlike CastAll, a direction that is too short or a distance of zero or less is not cast at
    // all, and nothing is logged for it. The length is computed before the finite check but is
    // used only once that check has passed.
    if (IsQueryRayFinite(kQuery, ray->origin, ray->direction) && IsQueryDistanceANumber(kQuery, distance) &&
        length >= kMinimumQueryDirectionLength && distance > 0.0f)
    {
        // Only positive infinity can get here, as the distance has already been found greater than
        // zero.
        const bool infinite = std::isinf(distance);
        // Without a module the list stays empty, and the scaling below then has nothing to change.
        if (IPhysics2D* physics = GetPhysics2DQueriesOrLog(kQuery))
            physics->GetRayIntersectionAll(Ray{ray->origin, ray->direction / length},
                                           infinite ? kInfiniteCastDistance : distance,
                                           static_cast<uint32_t>(layerMask), hits);
        if (infinite)
            ScaleFractionsOfUnboundedCast(hits);
    }
    return ConvertRaycastHits2DToScripting(hits.data(), hits.size());
}

// The colliders that hold the point; none for a point that is not finite (logged).
void OverlapAll(const char* query, const Vector2f& point, const Physics2DQueryFilter& filter,
                dynamic_array<Collider2D*>& colliders)
{
    // The ray check is reused with a zero direction, which always passes, so only the point can
    // fail it.
    if (!IsQueryRayFinite(query, point, Vector2f(0.0f, 0.0f)))
        return;
    if (IPhysics2D* physics = GetPhysics2DQueriesOrLog(query))
        physics->OverlapPointAll(point, filter, colliders);
}

ScriptingObjectPtr Physics2D_OverlapPoint(const Vector2f* point, int32_t layerMask, float minDepth, float maxDepth)
{
    dynamic_array<Collider2D*> colliders(MemoryLabel::Physics2D);
    OverlapAll("Physics2D.OverlapPoint", *point, MakeFilter(layerMask, minDepth, maxDepth), colliders);
    // Takes whichever collider the module listed first; no ordering is applied here.
    return colliders.empty() ? ScriptingNullObject() : GetScriptingWrapper(colliders[0]);
}

ScriptingArrayPtr Physics2D_OverlapPointAll(const Vector2f* point, int32_t layerMask, float minDepth, float maxDepth)
{
    // Looked up before the query runs: without the class no array can be made, and the caller gets
    // null. A query that finds nothing gives an array of length zero instead.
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
