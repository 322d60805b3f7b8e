#pragma once

#include <box2d/b2_world_callbacks.h>

#include <cstdint>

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

// The contact listener of the 2D world: it lives as long as the 2D module and survives the world's
// replacement. It does not track touching pairs yet, so it has no pairs to mark, remove or report;
// the colliders and rigid bodies already tell it, at the moments the pair bookkeeping needs, when
// their fixtures change or go away.
class CollisionListener2D : public b2ContactListener
{
public:
    // Gives the collider's pairs the state, before its fixtures are destroyed.
    void MarkColliderPairs(Collider2D&, Contact2DState) {}
    // Forgets the collider's pairs (deactivated or destroyed).
    void RemoveColliderPairs(Collider2D&) {}
    // Forgets the pairs of the rigid body's colliders (its body is destroyed).
    void RemoveRigidbodyPairs(Rigidbody2D&) {}
    // Delivers the messages of the step, once after every fixed step.
    void ReportCollisions() {}
};
