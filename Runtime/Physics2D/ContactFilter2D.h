#pragma once

#include <box2d/b2_world_callbacks.h>

// Decides, before Box2D makes a contact between two fixtures, whether they may touch at all: one
// of them must be on a dynamic body or be a sensor, both colliders must be enabled, and the layer
// collision matrix of the 2D settings must let their layers collide.
class ContactFilter2D : public b2ContactFilter
{
public:
    bool ShouldCollide(b2Fixture* fixtureA, b2Fixture* fixtureB) override;
};
