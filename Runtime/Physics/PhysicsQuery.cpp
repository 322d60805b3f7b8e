/*
 * Runs the engine's ray queries against the main physics scene and turns kit hits into engine
 * records. A query builds a filter from the layer mask and the trigger setting, and the kit
 * consults it before and after the exact intersection test. The closest-hit query reads a single
 * blocking hit, while the all-hits query has every accepted shape reported as a touch and gathers
 * the batches through a callback. The touch buffer and result array are shared between calls, and
 * a scope object asserts that queries do not nest.
 */
#include "Runtime/Physics/PhysicsQuery.h"

#include "Platform/PhysX/KitActor.h"
#include "Platform/PhysX/KitMeshes.h"
#include "Platform/PhysX/KitScene.h"
#include "Platform/PhysX/KitShape.h"
#include "Runtime/CoreServices/Logging/Assert.h"
#include "Runtime/Physics/Collider.h"
#include "Runtime/Physics/KitConversions.h"
#include "Runtime/Physics/PhysicsManager.h"
#include "Runtime/Physics/PhysicsModule.h"
#include "Runtime/Physics/Rigidbody.h"

#include <cfloat>
#include <cmath>

namespace
{
constexpr uint16_t kRayHitFlags = kit3d::ePOSITION | kit3d::eNORMAL | kit3d::eDISTANCE | kit3d::eUV;
// The two filter bits make the kit call preFilter and postFilter; without them CastFilter would
// have no say.
constexpr uint16_t kRayQueryFlags = kit3d::eSTATIC | kit3d::eDYNAMIC | kit3d::ePREFILTER | kit3d::ePOSTFILTER;
}

bool QueryHitsTriggers(QueryTriggerInteraction interaction)
{
    switch (interaction)
    {
    case QueryTriggerInteraction::kIgnore: return false;
    case QueryTriggerInteraction::kCollide: return true;
    default:
    {
        // Any other value follows the settings, as kUseGlobal does.
        const PhysicsManager* manager = GetPhysicsManagerIfAny();
        // With no manager to ask, triggers count.
        return manager == nullptr || manager->GetQueriesHitTriggers();
    }
    }
}

namespace
{
// Infinity goes to the kit as the largest float.
float KitDistance(float maxDistance)
{
    // Only positive infinity is replaced; every other distance passes through unchanged.
    return std::isinf(maxDistance) && maxDistance > 0.0f ? FLT_MAX : maxDistance;
}

// Marks the shared query object busy for one query: a second query from inside the first would
// overwrite the buffers the first still reads.
class QueryScope
{
public:
    explicit QueryScope(bool& running) : m_Running(running)
    {
        KS_ASSERT(!running);
        m_Running = true;
    }
    // Clearing the flag in the destructor covers every way out of a query.
    ~QueryScope() { m_Running = false; }

private:
    bool& m_Running;
};
}

kit3d::QueryHitType CastFilter::preFilter(const kit3d::FilterData& filterData, const kit3d::Shape* shape,
                                          const kit3d::RigidActor* actor, uint16_t&)
{
    if (actor == m_IgnoredActor)
        return kit3d::QueryHitType::eNONE;
    if ((shape->getFlags() & kit3d::eTRIGGER_SHAPE) != 0 && !m_HitsTriggers)
        return kit3d::QueryHitType::eNONE;
    // The actor's userData must be a Rigidbody or null, because the cast is unchecked.
    // Rigidbody::CreateActor stores the body there; an actor without one skips this test.
    if (const Rigidbody* body = static_cast<const Rigidbody*>(actor->userData))
    {
        if (!body->GetDetectCollisions())
            return kit3d::QueryHitType::eNONE;
    }
    const PhysicsManager* manager = GetPhysicsManagerIfAny();
    if (manager != nullptr && manager->IsColliderPairIgnored(filterData, shape->getQueryFilterData()))
        return kit3d::QueryHitType::eNONE;
    // The low five bits of word0 hold the layer: layer 8 tests bit 0x100 of the mask. The & 31
    // keeps the shift below 32, beyond which it would be undefined.
    if ((m_LayerMask & (1u << (shape->getQueryFilterData().word0 & 31))) == 0)
        return kit3d::QueryHitType::eNONE;
    // eBLOCK makes the kit keep the nearest hit; eTOUCH lets the ray go on and report further
    // ones.
    return m_HitType;
}

// The distance is known only after the exact test, so this check cannot move into preFilter.
kit3d::QueryHitType CastFilter::postFilter(const kit3d::FilterData&, const kit3d::RaycastHit& hit)
{
    return hit.distance > 0.0f ? m_HitType : kit3d::QueryHitType::eNONE;
}

RaycastHit ConvertRaycastHit(const kit3d::RaycastHit& hit)
{
    RaycastHit result;
    result.collider = static_cast<Collider*>(hit.shape->userData);
    result.point = FromKit(hit.position);
    result.normal = FromKit(hit.normal);
    result.distance = hit.distance;
    // A mesh collider's hit names the source triangle; other shapes name none.
    result.faceID = 0xFFFFFFFFu;
    kit3d::TriangleMeshGeometry triangles;
    // Cooking may reorder triangles, so the remap table leads back to the source index: if entry 5
    // holds 2, a hit on face 5 gives faceID 2. The range check keeps an invalid face index from
    // reading past the table.
    if (hit.shape->getTriangleMeshGeometry(triangles) && hit.faceIndex < triangles.triangleMesh->getNbTriangles())
        result.faceID = triangles.triangleMesh->getTrianglesRemap()[hit.faceIndex];
    result.barycentricCoordinate = Vector2f(0.0f, 0.0f);
    return result;
}

// May run several times in one query: 300 touches with a buffer of 128 arrive as 128, 128 and 44.
// Results are therefore appended, and returning true asks the kit to continue.
bool RaycastCallback::processTouches(const kit3d::RaycastHit* buffer, uint32_t count)
{
    m_Results.reserve(m_Results.size() + count);
    for (uint32_t index = 0; index < count; ++index)
    {
        RaycastHit hit = ConvertRaycastHit(buffer[index]);
        hit.barycentricCoordinate = Vector2f(buffer[index].u, buffer[index].v);
        m_Results.push_back(hit);
    }
    return true;
}

PhysicsQuery::PhysicsQuery() : m_TouchBuffer(MemoryLabel::Physics), m_Results(MemoryLabel::Physics)
{
    // The elements stay uninitialized because the kit fills them before the callback reads them.
    m_TouchBuffer.resize_uninitialized(kTouchBufferSize);
    m_Results.reserve(kTouchBufferSize);
}

bool PhysicsQuery::Raycast(const Ray& ray, RaycastHit& hit, uint32_t layerMask, QueryTriggerInteraction interaction,
                           float maxDistance)
{
    const kit3d::Scene* scene = GetPhysicsScene();
    if (scene == nullptr)
        return false;
    QueryScope scope(m_Running);
    CastFilter filter(kit3d::QueryHitType::eBLOCK, layerMask, QueryHitsTriggers(interaction));
    kit3d::RaycastBuffer buffer;
    buffer.block.faceIndex = 0xFFFFFFFFu;
    buffer.block.distance = FLT_MAX;
    scene->raycast(ToKit(ray.origin), ToKit(ray.direction), KitDistance(maxDistance), buffer, kRayHitFlags,
                   kit3d::QueryFilterData(kit3d::FilterData(), kRayQueryFlags), &filter);
    if (!buffer.hasBlock)
        return false;
    hit = ConvertRaycastHit(buffer.block);
    hit.barycentricCoordinate = Vector2f(buffer.block.u, buffer.block.v);
    return true;
}

const dynamic_array<RaycastHit>& PhysicsQuery::RaycastAll(const Ray& ray, uint32_t layerMask,
                                                          QueryTriggerInteraction interaction, float maxDistance)
{
    // Cleared before the scene check, so a missing scene gives an empty list and not the previous
    // query's hits.
    m_Results.clear();
    const kit3d::Scene* scene = GetPhysicsScene();
    if (scene == nullptr)
        return m_Results;
    QueryScope scope(m_Running);
    CastFilter filter(kit3d::QueryHitType::eTOUCH, layerMask, QueryHitsTriggers(interaction));
    RaycastCallback callback(m_TouchBuffer.data(), kTouchBufferSize, m_Results);
    scene->raycast(ToKit(ray.origin), ToKit(ray.direction), KitDistance(maxDistance), callback, kRayHitFlags,
                   kit3d::QueryFilterData(kit3d::FilterData(), kRayQueryFlags), &filter);
    return m_Results;
}
