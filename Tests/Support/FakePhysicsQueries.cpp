/*
 * Answers 3D and 2D physics queries from lists that a test fills in, without testing any geometry.
 * The queries count themselves and store their arguments, then pick scripted hits by distance;
 * layer masks, trigger settings and 2D filters are recorded but do not filter anything.
 * FakePhysicsQueries installs both doubles in the module slots when constructed and puts the
 * former occupants back when destroyed.
 */
#include "Tests/Support/FakePhysicsQueries.h"

#include "Runtime/CoreServices/Modules/ModuleInterfaces.h"
#include "Runtime/Physics/Collider.h"
#include "Runtime/Physics/Rigidbody.h"
#include "Runtime/Physics2D/Collider2D.h"

namespace kestrum::test
{
void FakeRaycast::Remember(const Ray& ray, uint32_t layerMask, QueryTriggerInteraction interaction, float maxDistance)
{
    ++queries;
    lastRay = ray;
    lastLayerMask = layerMask;
    lastInteraction = interaction;
    lastDistance = maxDistance;
}

bool FakeRaycast::Raycast(const Ray& ray, uint32_t layerMask, QueryTriggerInteraction interaction, RaycastHit& hit,
                          float maxDistance)
{
    Remember(ray, layerMask, interaction, maxDistance);
    for (const RaycastHit& scripted : hits)
    {
        // The first match in list order wins, not the nearest: with hits at 5 and then 3 and a
        // limit of 10, the one at 5 is returned. The limit is inclusive, and on a miss the
        // caller's hit is left untouched.
        if (scripted.distance <= maxDistance)
        {
            hit = scripted;
            return true;
        }
    }
    return false;
}

void FakeRaycast::RaycastAll(const Ray& ray, uint32_t layerMask, QueryTriggerInteraction interaction,
                             dynamic_array<RaycastHit>& found, float maxDistance)
{
    Remember(ray, layerMask, interaction, maxDistance);
    for (const RaycastHit& scripted : hits)
    {
        // Hits are appended; whatever the caller already had in the array stays.
        if (scripted.distance <= maxDistance)
            found.push_back(scripted);
    }
}

int32_t FakeRaycast::BatchQuery(const dynamic_array<BatchSegment>& rays, BatchHit* found, uint32_t layerMask,
                                bool includeDynamic, int32_t, QueryTriggerInteraction interaction,
                                bool interiorCollisions)
{
    // A batch counts as one query however many rays it holds.
    ++queries;
    lastLayerMask = layerMask;
    lastInteraction = interaction;
    lastIncludeDynamic = includeDynamic;
    lastInteriorCollisions = interiorCollisions;
    int32_t written = 0;
    for (size_t j = 0; j < rays.size(); ++j)
    {
        const Vector3f motion = rays[j].end - rays[j].start;
        const float length = Magnitude(motion);
        // A segment this short has no usable direction and would make the division below blow up.
        // Written as a negation, the test also skips a NaN length, which a plain "less than or
        // equal" would let through.
        if (!(length > 1e-6f))
            continue;
        // Start (0, 0, 0) and end (0, 0, 4) are remembered as direction (0, 0, 1) and distance 4.
        // After the batch these fields describe the last segment that was not skipped.
        lastRay = Ray{rays[j].start, motion / length};
        lastDistance = length;
        for (const RaycastHit& scripted : hits)
        {
            // Both IDs in the result come from the collider, so a hit without one is passed over
            // and the next scripted hit is tried.
            if (scripted.distance > length || scripted.collider == nullptr)
                continue;
            const Rigidbody* body = scripted.collider->GetRigidbody();
            const int32_t collider = scripted.collider->GetInstanceID();
            // Results are packed, so the stored ray index is what ties them to rays: if only rays
            // 0 and 2 hit, they fill found[0] and found[1]. The buffer needs room for one entry
            // per ray. A collider without a rigidbody reports its own ID in place of the body's.
            found[written++] = BatchHit{static_cast<int32_t>(j), scripted.point, scripted.normal, collider,
                                        body != nullptr ? body->GetInstanceID() : collider};
            break;
        }
    }
    return written;
}

Kestrum::GameObject* FakeRaycast::GetHitGameObject(const RaycastHit& hit) const
{
    // A set hitGameObject wins even when the hit has a collider; with neither, the result is null.
    if (hitGameObject != nullptr || hit.collider == nullptr)
        return hitGameObject;
    return hit.collider->GetGameObjectPtr();
}

void FakePhysics2D::RaycastAll(const Vector2f& origin, const Vector2f& direction, float distance,
                               const Physics2DQueryFilter& filter, dynamic_array<RaycastHit2D>& found)
{
    ++queries;
    lastOrigin = origin;
    lastDirection = direction;
    lastDistance = distance;
    lastFilter = filter;
    // Only an exactly zero direction counts as an overlap test. It ignores the scripted hits and
    // the distance, and reports each overlapping collider at distance 0.
    if (direction.x == 0.0f && direction.y == 0.0f)
    {
        for (Collider2D* collider : overlapping)
            found.push_back(RaycastHit2D{origin, origin, Vector2f(0.0f, 0.0f), 0.0f, 0.0f, collider});
        return;
    }
    for (const RaycastHit2D& scripted : hits)
    {
        if (scripted.distance <= distance)
            found.push_back(scripted);
    }
}

void FakePhysics2D::OverlapPointAll(const Vector2f& point, const Physics2DQueryFilter& filter,
                                    dynamic_array<Collider2D*>& colliders)
{
    ++queries;
    // The point shares lastOrigin with the ray queries; lastDirection and lastDistance keep the
    // values of an earlier query.
    lastOrigin = point;
    lastFilter = filter;
    for (Collider2D* collider : overlapping)
        colliders.push_back(collider);
}

void FakePhysics2D::GetRayIntersectionAll(const Ray& ray, float distance, uint32_t layerMask,
                                          dynamic_array<RaycastHit2D>& found)
{
    ++queries;
    lastRay = ray;
    lastDistance = distance;
    // The bare mask is wrapped in a filter, so a test reads it from lastFilter as for the other 2D
    // queries.
    lastFilter = Physics2DQueryFilter{layerMask, 0.0f, 0.0f};
    for (const RaycastHit2D& scripted : hits)
    {
        if (scripted.distance <= distance)
            found.push_back(scripted);
    }
}

bool FakePhysics2D::GetRayIntersection(const Ray& ray, float distance, uint32_t layerMask, RaycastHit2D& hit)
{
    dynamic_array<RaycastHit2D> found(MemoryLabel::Physics2D);
    // Counting and recording happen in this call, so a single intersection adds one query, not
    // two.
    GetRayIntersectionAll(ray, distance, layerMask, found);
    if (found.empty())
        return false;
    hit = found[0];
    return true;
}

Kestrum::GameObject* FakePhysics2D::GetRaycastHitGameObject(const RaycastHit2D& hit) const
{
    return hit.collider != nullptr ? hit.collider->GetGameObjectPtr() : nullptr;
}

FakePhysicsQueries::FakePhysicsQueries()
    : m_PreviousRaycast(GetPhysXRaycast()),
      m_PreviousPhysics2D(GetPhysics2DManager())
{
    // The former occupants were read in the initialiser list, before this point; read any later,
    // they would be the doubles themselves.
    SetPhysXRaycast(&physics);
    SetPhysics2DManager(&physics2D);
}

FakePhysicsQueries::~FakePhysicsQueries()
{
    // The doubles are members and are destroyed after this body, so the slots stop pointing at
    // them while they still exist. Nested instances must be destroyed in reverse order for the
    // first occupants to return.
    SetPhysXRaycast(m_PreviousRaycast);
    SetPhysics2DManager(m_PreviousPhysics2D);
}
}
