/*
 * Turns a batch of particle motions into one physics query, 3D or 2D, and appends the answers to
 * the caller's list. Both functions take the same path: copy the rays into the service's input
 * type in temporary memory, call the service while holding the lock from QueryLock, then limit the
 * returned count and convert the results once the lock is released.
 */
#include "Runtime/Particles/ParticleRayQueries.h"

#include "Runtime/CoreServices/Modules/IPhysics2D.h"
#include "Runtime/Interfaces/IRaycast.h"

#include <algorithm>
#include <mutex>

namespace
{
std::mutex& QueryLock()
{
    // A function-local static is initialised once even if several threads make the first call
    // together.
    static std::mutex s_Lock;
    return s_Lock;
}
}

size_t CastParticleRays(IRaycast& service, const CollisionRay* rays, size_t count, const ParticleRayQuery& query,
                        dynamic_array<CollisionHit>& hits)
{
    dynamic_array<BatchSegment> segments(MemoryLabel::TempAlloc);
    segments.resize_uninitialized(count);
    for (size_t i = 0; i < count; ++i)
        segments[i] = BatchSegment{static_cast<int32_t>(rays[i].particle), rays[i].start, rays[i].end, rays[i].radius};
    dynamic_array<BatchHit> found(MemoryLabel::TempAlloc);
    found.resize_uninitialized(count);
    int32_t written = 0;
    {
        std::lock_guard<std::mutex> lock(QueryLock());
        written =
            service.BatchQuery(segments, found.data(), query.layerMask, query.collidesWithDynamic,
                               query.maxCollisionShapes, QueryTriggerInteraction::kIgnore, query.interiorCollisions);
    }
    // A negative count becomes 0 before the cast, which would turn -1 into a huge size, and
    // entries past the end of found are not read.
    const size_t kept = std::min(static_cast<size_t>(std::max(written, 0)), count);
    // Earlier entries of hits stay in place; kept counts only what this call appends.
    for (size_t i = 0; i < kept; ++i)
        hits.push_back(CollisionHit{static_cast<uint32_t>(found[i].segmentIndex), found[i].point, found[i].normal,
                                    found[i].colliderInstanceID, found[i].bodyInstanceID});
    return kept;
}

size_t CastParticleCircles(IPhysics2D& service, const CollisionRay* rays, size_t count, const ParticleRayQuery& query,
                           dynamic_array<CollisionHit>& hits)
{
    dynamic_array<CircleCast2DInput> inputs(MemoryLabel::TempAlloc);
    inputs.resize_uninitialized(count);
    for (size_t i = 0; i < count; ++i)
        inputs[i] = CircleCast2DInput{static_cast<int32_t>(i),
                                      Vector2f(rays[i].start.x, rays[i].start.y),
                                      0.0f,
                                      Vector2f(rays[i].end.x, rays[i].end.y),
                                      rays[i].start.z,
                                      rays[i].radius};
    dynamic_array<CircleCast2DOutput> outputs(MemoryLabel::TempAlloc);
    outputs.resize_uninitialized(count);
    // Raised to at least 1 before the unsigned subtraction: 256 gives 255, while 0 or a negative
    // value gives 0 and doesn't wrap round.
    const size_t limit = static_cast<size_t>(std::max(query.maxCollisionShapes, 1)) - 1;
    size_t written = 0;
    {
        std::lock_guard<std::mutex> lock(QueryLock());
        written = service.BatchCircleCast(inputs.data(), count, outputs.data(), count, query.layerMask, limit);
    }
    written = std::min(written, count);
    for (size_t i = 0; i < written; ++i)
    {
        const CircleCast2DOutput& output = outputs[i];
        hits.push_back(CollisionHit{static_cast<uint32_t>(output.identifier), output.point, output.normal,
                                    output.colliderInstanceID, output.bodyInstanceID});
    }
    return written;
}
