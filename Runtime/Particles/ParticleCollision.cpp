// The collision step: the frame's planes, the contacts of one update (planes, rays cast into the
// physics scene, or planes cached from earlier rays), and the response to each contact.

#include "Runtime/CoreServices/Modules/ModuleInterfaces.h"
#include "Runtime/ObjectModel/GameObjects/GameObject.h"
#include "Runtime/ObjectModel/GameObjects/Transform.h"
#include "Runtime/Particles/ParticleMatrixMath.h"
#include "Runtime/Particles/ParticleRayQueries.h"
#include "Runtime/Particles/ParticleSystem.h"

#include <algorithm>
#include <cfloat>
#include <cmath>

namespace
{
// Motion along a plane's normal smaller than this counts as parallel to the plane. ContactPoint
// divides by that motion, so such contacts are dropped rather than giving a huge or infinite
// point.
constexpr float kFloatEpsilon = 1.1920929e-7f;
constexpr float kWorldContactOffset = 1e-5f;
// The packed word of a contact: the exact bit, then the collider's instance ID.
constexpr int32_t kExactBit = 1;

// A contact is a plane in simulation space: points x on it satisfy Dot(normal, x) + distance = 0.
// The array of these runs parallel to the particle arrays, one entry per slot, so whatever moves a
// particle to another slot must move its contact too.
struct CollisionContact
{
    Vector3f normal;
    // FLT_MAX: no contact.
    float distance;
    // The ID sits above the exact bit: ID 5 with an exact contact packs to 11, and 11 >> 1 gives 5
    // back. The signed shift also restores negative IDs, as long as the ID fits in 31 bits.
    int32_t colliderBits;
    int32_t bodyOrColliderInstanceID;

    bool IsExact() const { return (colliderBits & kExactBit) != 0; }
    int32_t ColliderInstanceID() const { return colliderBits >> 1; }
};

CollisionContact NoContact(bool exact)
{
    // ~0u << 1 is the packed form of ID -1, so an empty contact reports -1 with either exact bit.
    // The bit is set here, before any hit is known, and a later hit copies it.
    return CollisionContact{Vector3f(0.0f, 0.0f, 0.0f), FLT_MAX, static_cast<int32_t>(~0u << 1) | (exact ? 1 : 0), -1};
}

int32_t PackCollider(int32_t colliderInstanceID, bool exact)
{
    return static_cast<int32_t>(static_cast<uint32_t>(colliderInstanceID) << 1) | (exact ? kExactBit : 0);
}

// Dividing normal and distance by the same length keeps the plane where it is: (0, 2, 0) with 4
// becomes (0, 1, 0) with 2, and both describe y = -2. A zero or NaN length returns the input
// unchanged instead of dividing by it.
ParticleCollisionPlane Normalised(const Vector3f& normal, float distance)
{
    const float length = Magnitude(normal);
    if (!(length > 0.0f))
        return ParticleCollisionPlane{normal, distance};
    return ParticleCollisionPlane{normal / length, distance / length};
}

// What one update found: rays cast, particles served from the cache, plane contacts.
struct ContactSearch
{
    // The three counts tell Update whether the search did any work. raysCast is also what gets
    // charged to the ray budget, whether or not the rays hit.
    size_t raysCast = 0;
    size_t cacheLookups = 0;
    size_t planeContacts = 0;
};

struct CollisionUpdate
{
    CollisionModule& module;
    const ParticleSystemReadOnlyState& readOnly;
    ParticleSystemRuntimeState& state;
    ParticleBuffer& particles;
    dynamic_array<CollisionContact>& contacts;
    size_t from;
    float dt;

    float Radius(size_t i) const { return particles.size[i] * 0.5f * module.radiusScale; }
    // The total velocity, stored part plus animated part. Respond works on this sum and takes the
    // animated part off again before it stores the result.
    Vector3f Motion(size_t i) const { return particles.velocity[i] + particles.animatedVelocity[i]; }
    Vector3f ToWorld(const Vector3f& p) const
    {
        return readOnly.moveWithTransform ? MultiplyPoint3x4(state.localToWorld, p) : p;
    }

    // The first plane in list order that the particle's sphere touches wins, and later planes are
    // not tested. With the plane y = 0 and radius 0.5, a centre at y = 0.4 is a contact and one at
    // 0.6 is not.
    void FindPlaneContacts(ContactSearch& search)
    {
        const size_t count = particles.GetParticleCount();
        for (size_t i = from; i < count; ++i)
        {
            contacts[i] = NoContact(true);
            for (const ParticleCollisionPlane& plane : state.collisionPlanes)
            {
                if (Radius(i) < plane.distance + Dot(plane.normal, particles.position[i]))
                    continue;
                // Collider ID 0 marks a contact with a module plane, for which Respond records no
                // collision event.
                contacts[i] = CollisionContact{plane.normal, plane.distance, 0, 0};
                ++search.planeContacts;
                break;
            }
        }
    }

    // With quality above 0 only the slots from windowStart to windowEnd cast rays, and the others
    // look up planes that earlier rays stored. For 100 particles, a window start of 20 and a
    // budget of 30, slots 20 to 49 cast while those before 20 and from 50 on use the cache. At
    // quality 0 every particle from the first new slot casts its own ray and the budget sets no
    // limit.
    void FindWorldContacts(IRaycast* service3D, IPhysics2D* service2D, size_t windowStart, int64_t budget,
                           ContactSearch& search)
    {
        const size_t count = particles.GetParticleCount();
        const bool cached = module.quality > 0;
        // A negative budget counts as 0 and gives an empty window. Update passes a windowStart
        // below count, so windowEnd is not less than windowStart and the unsigned difference in
        // the reserve cannot wrap.
        const size_t windowEnd =
            cached ? std::min<uint64_t>(count, windowStart + static_cast<uint64_t>(std::max<int64_t>(budget, 0)))
                   : count;
        if (!cached)
            windowStart = from;
        const float cellSize = module.voxelSize;
        const float cachedRayLength = std::max(cellSize, 4.0f * cellSize);

        dynamic_array<CollisionRay> rays(MemoryLabel::TempAlloc);
        rays.reserve(windowEnd - windowStart);
        for (size_t i = windowStart; i < windowEnd; ++i)
        {
            // The position already includes this step's motion, so going back by Motion * dt gives
            // the point where the step began. A cached ray starts there too but reaches four
            // cells, past the particle, so that the plane it finds can serve later steps. A
            // particle at rest gets a ray of zero length.
            const Vector3f previous = particles.position[i] - Motion(i) * dt;
            const Vector3f end = cached ? previous + NormalizeOrZero(particles.position[i] - previous) * cachedRayLength
                                        : particles.position[i];
            contacts[i] = NoContact(!cached);
            rays.push_back(CollisionRay{static_cast<uint32_t>(i), ToWorld(previous), ToWorld(end), Radius(i)});
        }
        dynamic_array<CollisionHit> hits(MemoryLabel::TempAlloc);
        const ParticleRayQuery query{module.collidesWith.m_Bits, module.maxCollisionShapes, module.collidesWithDynamic,
                                     module.interiorCollisions};
        if (!rays.empty())
        {
            if (module.collisionMode == 0)
                CastParticleRays(*service3D, rays.data(), rays.size(), query, hits);
            else
                CastParticleCircles(*service2D, rays.data(), rays.size(), query, hits);
        }
        search.raysCast = rays.size();
        for (CollisionHit& hit : hits)
        {
            // The services report the ray by index: one outside the batch writes nothing.
            if (hit.ray >= rays.size())
                continue;
            // Hits arrive in world space. When particles are simulated in the transform's space,
            // point and normal are brought there first, because ContactPoint and Respond compare
            // them with the stored positions and velocities.
            Vector3f point = hit.point, normal = hit.normal;
            if (readOnly.moveWithTransform)
            {
                point = MultiplyPoint3x4(state.worldToLocal, point);
                normal = MultiplyVector3x3(state.worldToLocal, normal);
            }
            CollisionContact& contact = contacts[rays[hit.ray].particle];
            contact.normal = normal;
            // Chosen so that the hit point satisfies the plane equation: a hit at y = 3 with
            // normal (0, 1, 0) gives -3.
            contact.distance = -Dot(point, normal);
            // Reads the exact bit that NoContact left in this slot when the ray was queued, so the
            // reset has to come before the hits are written.
            contact.colliderBits = PackCollider(hit.colliderInstanceID, contact.IsExact());
            contact.bodyOrColliderInstanceID = hit.bodyOrColliderInstanceID;
            if (cached)
                module.planeCache.Insert(rays[hit.ray].start, rays[hit.ray].end - rays[hit.ray].start,
                                         CachedCollisionPlane{normal, contact.distance, hit.colliderInstanceID,
                                                              hit.bodyOrColliderInstanceID},
                                         cellSize);
        }
        if (!cached)
            return;
        // The lookup uses the world space segment of this step, as Insert was given a world space
        // ray. A miss leaves the distance at FLT_MAX, which Update skips, yet it still counts as a
        // lookup.
        const auto serveFromCache = [&](size_t i) {
            contacts[i] = NoContact(false);
            const Vector3f previous = ToWorld(particles.position[i] - Motion(i) * dt);
            const Vector3f current = ToWorld(particles.position[i]);
            CachedCollisionPlane plane;
            ++search.cacheLookups;
            if (!module.planeCache.Find(previous, current - previous, cellSize, plane))
                return;
            contacts[i] = CollisionContact{plane.normal, plane.distance, PackCollider(plane.colliderInstanceID, false),
                                           plane.bodyOrColliderInstanceID};
        };
        for (size_t i = from; i < windowStart; ++i)
            serveFromCache(i);
        for (size_t i = windowEnd; i < count; ++i)
            serveFromCache(i);
    }

    // Where the particle meets the contact's plane in this step; false when it does not.
    bool ContactPoint(size_t i, const CollisionContact& contact, Vector3f& point) const
    {
        const Vector3f v = Motion(i), x = particles.position[i], n = contact.normal;
        if (module.type == CollisionModule::kPlanes)
        {
            const float r = Radius(i);
            // s is the signed distance of the centre from the plane, and the point is where the
            // centre stood when the sphere just touched it. With r = 0.5, s = 0.1 and approach =
            // -2 the time is -0.2, a touch 0.2 seconds ago.
            const float s = Dot(n, x) + contact.distance;
            const float approach = Dot(n, v);
            if (s > r || std::fabs(approach) < kFloatEpsilon)
                return false;
            point = x + v * ((r - s) / approach);
            return true;
        }
        const Vector3f m = v * dt;
        const float h = Dot(n, m);
        // An exact ray covered just this step, so its hit is taken as it is. A cached plane may
        // lie ahead of the particle or behind it, so the particle must be moving against the
        // normal and must cross within the step.
        if (std::fabs(h) < kFloatEpsilon || (h >= 0.0f && !contact.IsExact()))
            return false;
        // The fraction of the step at which the centre crosses the plane. From y = 1 to y = -1
        // through y = 0, h is -2 and f is 0.5.
        const float f = -(contact.distance + Dot(n, x - m)) / h;
        if (!contact.IsExact() && !(f >= 0.0f && f <= 1.0f))
            return false;
        // The small push along the normal puts the point just off the surface instead of exactly
        // on it.
        point = (x - m) + m * f + n * kWorldContactOffset;
        return true;
    }

    void Respond(ParticleSystem& system, size_t i, const Vector3f& point, const CollisionContact& contact)
    {
        // The three settings draw from the module's one random generator in this order, so
        // reordering these lines changes which value each of them gets.
        const float bounce = module.bounce.Evaluate(0.0f, module.random.Float01());
        const float energyLoss = module.energyLossOnCollision.Evaluate(0.0f, module.random.Float01());
        const float dampen = module.dampen.Evaluate(0.0f, module.random.Float01());
        const Vector3f n = contact.normal;
        const Vector3f v = Motion(i);

        // The part of the path beyond the contact point is mirrored at the plane, shortened by
        // dampen, and its normal component scaled by bounce. The velocity gets the same treatment:
        // (1, -2, 0) against normal (0, 1, 0) with bounce 0.5 and no dampen becomes (1, 1, 0).
        // Bounce 0 leaves only sliding along the plane.
        const Vector3f offset = particles.position[i] - point;
        const Vector3f reflected = (offset - n * (2.0f * Dot(offset, n))) * (1.0f - dampen);
        particles.position[i] = point + reflected - n * ((1.0f - bounce) * Dot(n, reflected));
        const Vector3f w = (v - n * (2.0f * Dot(v, n))) * (1.0f - dampen);
        particles.velocity[i] = w - n * ((1.0f - bounce) * Dot(n, w)) - particles.animatedVelocity[i];

        std::vector<SubEmitterInfo>& records = system.GetSubEmitterFrame().records[SubModule::kCollision];
        for (size_t k = 0; k < records.size(); ++k)
        {
            // Zeroed for each record and contact, so no fraction of a particle carries over from
            // one collision to the next.
            float accumulator[2] = {0.0f, 0.0f};
            system.TriggerSubEmission(accumulator, records[k], particles, SubModule::kCollision,
                                      static_cast<int32_t>(k), i, kSubEmitterEventTime, kSubEmitterEventTime, 1.0f);
        }
        // The loss is a fraction of the whole lifetime: 0.25 adds 25 points of age. Update removes
        // the particle once the sum passes 100.
        particles.agePercent[i] += energyLoss * 100.0f;

        const int32_t collider = contact.ColliderInstanceID();
        if (!particles.collisionEventsOn || collider == 0)
            return;
        // v was read before the response, so the event reports the velocity at impact and not the
        // one after the bounce.
        CollisionEvent event{point, n, v, collider, contact.bodyOrColliderInstanceID};
        if (readOnly.moveWithTransform)
        {
            event.intersection = MultiplyPoint3x4(state.localToWorld, event.intersection);
            event.normal = MultiplyVector3x3(state.localToWorld, event.normal);
            event.velocity = MultiplyVector3x3(state.localToWorld, event.velocity);
        }
        particles.collisionEvents.Current().push_back(event);
    }
};
}

void CollisionModule::BuildPlaneList(const CollisionModule& module, const ParticleSystemReadOnlyState&,
                                     ParticleSystemRuntimeState& state)
{
    // Cleared before the type check, so a module that no longer uses planes leaves no old ones
    // behind.
    state.collisionPlanes.clear();
    if (module.type != kPlanes)
        return;
    for (const PPtr<Transform>& slot : module.planes)
    {
        Transform* transform = slot.Deref();
        if (transform == nullptr)
            continue;
        const Matrix4x4f rotation = transform->GetLocalToWorldMatrixNoScale();
        // The plane passes through the transform's position with its Y axis as normal. An
        // unrotated transform at (0, 3, 0) gives normal (0, 1, 0) and distance -3. Empty slots add
        // nothing, so list indices need not match slot indices.
        const Vector3f normal = MatrixColumn(rotation, 1);
        state.collisionPlanes.push_back(Normalised(normal, -Dot(normal, transform->GetPosition())));
    }
}

// Expects the world space planes of BuildPlaneList and rewrites them in place, so it must run once
// per build; a second run would transform them again.
void CollisionModule::MovePlanesToLocalSpace(const CollisionModule& module, const ParticleSystemReadOnlyState& readOnly,
                                             ParticleSystemRuntimeState& state)
{
    if (module.type != kPlanes || !readOnly.moveWithTransform)
        return;
    for (ParticleCollisionPlane& plane : state.collisionPlanes)
    {
        const Vector3f normal = MultiplyVector3x3(state.worldToLocal, plane.normal);
        // With a unit normal this is the plane's point nearest the world origin. Moving a point
        // and the normal separately, then rebuilding the distance, handles translation, and
        // Normalised removes any scale the matrix put on the normal.
        const Vector3f point = MultiplyPoint3x4(state.worldToLocal, plane.normal * -plane.distance);
        plane = Normalised(normal, -Dot(normal, point));
    }
}

void CollisionModule::FreePlaneList(ParticleSystemRuntimeState& state)
{
    state.collisionPlanes.clear();
}

// Finds the contacts of all particles first and only then responds, since responding can remove
// particles and reorder the slots. Positions must already be advanced by dt. Slots below from are
// neither tested nor changed.
void CollisionModule::Update(ParticleSystem& system, ParticleBuffer& particles, size_t from, float dt)
{
    size_t count = particles.GetParticleCount();
    if (from >= count)
        return;
    ParticleSystemRuntimeState& state = system.GetState();
    const ParticleSystemReadOnlyState& readOnly = system.GetReadOnlyState();
    particles.SetCollisionEventsOn(collisionMessages ? 1 : 0);

    dynamic_array<CollisionContact> contacts(MemoryLabel::TempAlloc);
    contacts.resize_uninitialized(count);
    for (size_t i = from; i < count; ++i)
        contacts[i] = NoContact(true);
    CollisionUpdate update{*this, readOnly, state, particles, contacts, from, dt};

    const int64_t budget = state.raycastBudgetLeft;
    // A saved index outside from .. count - 1, after particles died or the last window ran past
    // the end, restarts the window at from.
    const size_t windowStart = state.nextRayIndex >= 0 && static_cast<uint64_t>(state.nextRayIndex) < count &&
                                       static_cast<uint64_t>(state.nextRayIndex) >= from
                                   ? static_cast<size_t>(state.nextRayIndex)
                                   : from;
    ContactSearch search;
    if (type == kPlanes)
        update.FindPlaneContacts(search);
    else
    {
        IRaycast* service3D = collisionMode == 0 ? GetPhysXRaycast() : nullptr;
        IPhysics2D* service2D = collisionMode == 1 ? GetPhysics2DManager() : nullptr;
        if (service3D != nullptr || service2D != nullptr)
            update.FindWorldContacts(service3D, service2D, windowStart, budget, search);
    }
    // The next window begins where this budget ended, so the rays rotate through the particles:
    // with 100 particles and a budget of 30, starts go 20, 50, 80, then 110, which is out of range
    // and restarts.
    state.nextRayIndex = budget + static_cast<int64_t>(windowStart);
    state.raycastBudgetLeft = std::max<int64_t>(budget - static_cast<int64_t>(search.raysCast), 0);
    if (search.raysCast == 0 && search.cacheLookups == 0 && search.planeContacts == 0)
        return;

    const float minKillSpeedSquared = minKillSpeed * minKillSpeed;
    for (size_t i = from; i < count;)
    {
        const CollisionContact contact = contacts[i];
        Vector3f point;
        if (contact.distance == FLT_MAX || !update.ContactPoint(i, contact, point))
        {
            ++i;
            continue;
        }
        update.Respond(system, i, point, contact);
        // Both tests see the values Respond just wrote. The speed test is strict, so a
        // minKillSpeed of 0 removes nothing for being slow.
        if (particles.agePercent[i] > 100.0f || SqrMagnitude(update.Motion(i)) < minKillSpeedSquared)
        {
            // The last particle moves into slot i with its own contact and is looked at next.
            contacts[i] = contacts[count - 1];
            // Has to follow the contact copy: this call lowers count, after which count - 1 would
            // name a different slot. i stays put so that the particle moved in gets its own
            // response.
            system.KillParticle(particles, i, count);
            continue;
        }
        ++i;
    }
    // The loop only lowered the local count; this cuts the channels to the survivors.
    particles.Resize(count);
    if (particles.collisionEventsOn)
    {
        dynamic_array<CollisionEvent>& events = particles.collisionEvents.Current();
        // Puts the events of one body or collider next to each other. Events with equal IDs have
        // no guaranteed order among themselves.
        std::sort(events.begin(), events.end(), [](const CollisionEvent& a, const CollisionEvent& b) {
            return a.bodyOrColliderInstanceID < b.bodyOrColliderInstanceID;
        });
    }
}
