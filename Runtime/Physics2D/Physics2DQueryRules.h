#pragma once

#include "Runtime/CoreServices/Modules/IPhysics2D.h"

class b2Fixture;
class Collider2D;

// What the 2D settings say about every query: whether triggers count and whether a cast that
// starts inside a collider reports it.
struct Physics2DQueryRules
{
    bool hitsTriggers;
    bool startsInColliders;
};

// The settings' rules; both true while there are no settings.
Physics2DQueryRules CurrentPhysics2DQueryRules();
// The z of the collider's game object's world position.
float Physics2DDepthOf(const Collider2D& collider);
// The collider of the fixture when it has a game object on a layer of the filter's mask, lies within
// its depths, and is no trigger unless triggers count; else null.
Collider2D* CountedCollider2D(const b2Fixture& fixture, const Physics2DQueryFilter& filter, bool hitsTriggers);
