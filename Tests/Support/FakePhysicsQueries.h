#pragma once

#include "Runtime/CoreServices/Modules/IPhysics2D.h"
#include "Runtime/Interfaces/IRaycast.h"
#include "Runtime/Interfaces/RaycastHit.h"
#include "Runtime/Physics2D/RaycastHit2D.h"

#include <vector>

namespace kestrum::test
{
// A 3D query service that reports scripted hits and remembers the last query.
class FakeRaycast : public IRaycast
{
public:
    // The first scripted hit within the distance.
    bool Raycast(const Ray& ray, uint32_t layerMask, QueryTriggerInteraction interaction, RaycastHit& hit,
                 float maxDistance) override;
    // Every scripted hit within the distance, in the scripted order; for a zero direction, as the
    // module does, every scripted overlapping collider as a hit at the origin.
    void RaycastAll(const Ray& ray, uint32_t layerMask, QueryTriggerInteraction interaction,
                    dynamic_array<RaycastHit>& hits, float maxDistance) override;
    // hitGameObject when set, else the game object of the hit's collider.
    Kestrum::GameObject* GetHitGameObject(const RaycastHit& hit) const override;
    // No scripted batches: nothing is hit.
    int32_t BatchIntersect(const dynamic_array<BatchSegment>&, BatchHit*, uint32_t, bool, int32_t,
                           QueryTriggerInteraction, bool) override
    {
        return 0;
    }
    // Each ray as Raycast answers it along the segment (one query per batch), the hit's point as
    // scripted; the flags are remembered.
    int32_t BatchQuery(const dynamic_array<BatchSegment>& rays, BatchHit* hits, uint32_t layerMask, bool includeDynamic,
                       int32_t maxColliders, QueryTriggerInteraction interaction, bool interiorCollisions) override;

    std::vector<RaycastHit> hits;
    Kestrum::GameObject* hitGameObject = nullptr;
    int queries = 0;
    Ray lastRay{};
    uint32_t lastLayerMask = 0;
    QueryTriggerInteraction lastInteraction = QueryTriggerInteraction::kUseGlobal;
    float lastDistance = 0.0f;
    bool lastIncludeDynamic = false;
    bool lastInteriorCollisions = false;

private:
    void Remember(const Ray& ray, uint32_t layerMask, QueryTriggerInteraction interaction, float maxDistance);
};

// A 2D physics module whose queries report scripted hits and colliders and remember their last
// arguments; its steps do nothing. The 2D world keeps the manager it started with, so tests that
// start the world install the double only after.
class FakePhysics2D : public IPhysics2D
{
public:
    void FixedUpdate() override {}
    void Update() override {}
    // Every scripted hit within the distance, in the scripted order; for a zero direction, as the
    // module does, every scripted overlapping collider as a hit at the origin.
    void RaycastAll(const Vector2f& origin, const Vector2f& direction, float distance,
                    const Physics2DQueryFilter& filter, dynamic_array<RaycastHit2D>& hits) override;
    // Every scripted overlapping collider.
    void OverlapPointAll(const Vector2f& point, const Physics2DQueryFilter& filter,
                         dynamic_array<Collider2D*>& colliders) override;
    // Every scripted hit within the distance.
    void GetRayIntersectionAll(const Ray& ray, float distance, uint32_t layerMask,
                               dynamic_array<RaycastHit2D>& hits) override;
    bool GetRayIntersection(const Ray& ray, float distance, uint32_t layerMask, RaycastHit2D& hit) override;
    // The collider's own game object.
    Kestrum::GameObject* GetRaycastHitGameObject(const RaycastHit2D& hit) const override;
    // No contacts and no circles touch anything here.
    ScriptingObjectPtr ConvertContactToScripting(const Contact2DRecord&) override { return nullptr; }
    size_t BatchCircleCast(const CircleCast2DInput*, size_t, CircleCast2DOutput*, size_t, uint32_t, size_t) override
    {
        return 0;
    }

    std::vector<RaycastHit2D> hits;
    std::vector<Collider2D*> overlapping;
    int queries = 0;
    Vector2f lastOrigin{};
    Vector2f lastDirection{};
    Ray lastRay{};
    float lastDistance = 0.0f;
    Physics2DQueryFilter lastFilter{};
};

// Both doubles in their module slots for the fixture's lifetime; the slots' previous occupants
// come back afterwards.
class FakePhysicsQueries
{
public:
    FakePhysicsQueries();
    ~FakePhysicsQueries();
    FakePhysicsQueries(const FakePhysicsQueries&) = delete;
    FakePhysicsQueries& operator=(const FakePhysicsQueries&) = delete;

    FakeRaycast physics;
    FakePhysics2D physics2D;

private:
    IRaycast* m_PreviousRaycast;
    IPhysics2D* m_PreviousPhysics2D;
};
}
