#include "Runtime/Particles/ParticleRayQueries.h"

#include "Runtime/CoreServices/Modules/IPhysics2D.h"
#include "Runtime/Interfaces/IRaycast.h"
#include "Runtime/Physics/Collider.h"
#include "Runtime/Physics/Rigidbody.h"

#include <algorithm>
#include <mutex>

namespace
{
constexpr float kShortestRay = 1e-6f;

std::mutex& QueryLock()
{
    static std::mutex s_Lock;
    return s_Lock;
}
}

size_t CastParticleRays(IRaycast& service, const CollisionRay* rays, size_t count, const ParticleRayQuery& query,
                        dynamic_array<CollisionHit>& hits)
{
    std::lock_guard<std::mutex> lock(QueryLock());
    const size_t before = hits.size();
    for (size_t i = 0; i < count; ++i)
    {
        const Vector3f motion = rays[i].end - rays[i].start;
        const float length = Magnitude(motion);
        if (!(length > kShortestRay))
            continue;
        RaycastHit hit{};
        if (!service.Raycast(Ray{rays[i].start, motion / length}, query.layerMask, QueryTriggerInteraction::kIgnore,
                             hit, length) ||
            hit.collider == nullptr)
            continue;
        const int32_t collider = hit.collider->GetInstanceID();
        const Rigidbody* body = hit.collider->GetRigidbody();
        hits.push_back(CollisionHit{static_cast<uint32_t>(i), hit.point, hit.normal, collider,
                                    body != nullptr ? body->GetInstanceID() : collider});
    }
    return hits.size() - before;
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
