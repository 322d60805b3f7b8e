#pragma once

#include "Runtime/CoreServices/Containers/LabelledAllocator.h"
#include "Runtime/CoreServices/Containers/dynamic_array.h"
#include "Runtime/CoreServices/Math/Vector2.h"

#include <box2d/b2_world_callbacks.h>

#include <cstdint>
#include <functional>
#include <unordered_map>

class Collider2D;
class Rigidbody2D;

// What a pair of touching colliders has gone through since the last report.
enum Contact2DState : int32_t
{
    kContact2DRemoved = 0,
    kContact2DEntered = 1,
    kContact2DExited = 2,
    kContact2DEnteredAndExited = 3,
    kContact2DStaying = 4,
    // The colliders' fixtures were rebuilt while the pair touched.
    kContact2DChanged = 5,
};

// Where two colliders touched at the last solve: the normal points from collider A towards B.
struct Contact2DManifold
{
    Vector2f normal;
    Vector2f points[2];
    float separations[2];
};

// One pair of touching colliders, however many of their fixtures touch. It is also what the
// collision messages carry: the receiving side reads the other side out of it.
struct Contact2DRecord
{
    Rigidbody2D* rigidbodyA;
    Rigidbody2D* rigidbodyB;
    Collider2D* colliderA;
    Collider2D* colliderB;
    // 0 to 2, from the last solve.
    int32_t contactPointCount;
    // Box2D contacts of the pair that touch now.
    int32_t touchingCount;
    Contact2DManifold manifold;
    // vB - vA at the first contact point, from the last solve.
    Vector2f relativeVelocity;
    int32_t state;
    // True while the record is delivered to A's side (the message then describes B).
    bool sideAReceiving;
    // Either collider is a trigger.
    bool trigger;
    // An enter or stay of the pair was queued already.
    bool reported;
    bool enabled;
};

// The contact listener of the 2D world: it lives as long as the 2D module and survives the world's
// replacement. While the world steps it keeps one record per touching pair of colliders and touches
// nothing else (Box2D is locked then); after the step, ReportCollisions turns the records into the
// collision and trigger messages of the colliders' and rigid bodies' game objects. Main thread only.
class CollisionListener2D : public b2ContactListener
{
public:
    CollisionListener2D();

    void BeginContact(b2Contact* contact) override;
    void EndContact(b2Contact* contact) override;
    void PreSolve(b2Contact* contact, const b2Manifold* oldManifold) override;

    // Gives the collider's pairs the state (unless removed already) and cancels its records waiting
    // for delivery, before its fixtures are destroyed.
    void MarkColliderPairs(Collider2D& collider, Contact2DState state);
    // Forgets the collider's pairs (deactivated or destroyed) and cancels its waiting records.
    void RemoveColliderPairs(Collider2D& collider);
    // The same for the pairs of the rigid body's colliders (its body is destroyed).
    void RemoveRigidbodyPairs(Rigidbody2D& body);
    // Delivers the messages of the step, once after every fixed step, with immediate destruction
    // refused by the caller. Callbacks may cancel records still waiting; nothing is added meanwhile.
    void ReportCollisions();

    size_t GetPairCount() const { return m_Pairs.size(); }

private:
    // The record of the contact's pair of colliders, or null.
    Contact2DRecord* FindPair(const b2Contact& contact);
    void Deliver(size_t index, bool changeStopsCallbacks);

    // Keyed by the two colliders' instance IDs, the lower one first.
    std::unordered_map<uint64_t, Contact2DRecord, std::hash<uint64_t>, std::equal_to<uint64_t>,
                       stl_allocator<std::pair<const uint64_t, Contact2DRecord>, MemoryLabel::Physics2D>>
        m_Pairs;
    dynamic_array<Contact2DRecord> m_Outgoing;
};
