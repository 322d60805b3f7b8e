/*
 * Answers Box2D's question whether two fixtures may touch, testing body types and sensors first,
 * then the colliders, then their layers.
 */
#include "Runtime/Physics2D/ContactFilter2D.h"

#include "Runtime/ObjectModel/GameObjects/GameObject.h"
#include "Runtime/Physics2D/Collider2D.h"
#include "Runtime/Physics2D/Physics2DSettings.h"

#include <box2d/b2_body.h>
#include <box2d/b2_fixture.h>

namespace
{
int32_t LayerOf(const Collider2D& collider)
{
    const Kestrum::GameObject* gameObject = collider.GetGameObjectPtr();
    return gameObject != nullptr ? static_cast<int32_t>(gameObject->GetLayer()) : 0;
}
}

bool ContactFilter2D::ShouldCollide(b2Fixture* fixtureA, b2Fixture* fixtureB)
{
    // Two bodies that are static or kinematic have nothing to solve between them, but a sensor
    // still has to notice what enters it.
    if (fixtureA->GetBody()->GetType() != b2_dynamicBody && fixtureB->GetBody()->GetType() != b2_dynamicBody &&
        !fixtureA->IsSensor() && !fixtureB->IsSensor())
        return false;
    const Collider2D* colliderA = Collider2D::FromFixture(*fixtureA);
    const Collider2D* colliderB = Collider2D::FromFixture(*fixtureB);
    if (colliderA == nullptr || colliderB == nullptr || !colliderA->GetEnabled() || !colliderB->GetEnabled())
        return false;
    // Without settings, every pair of layers collides.
    const Physics2DSettings* settings = GetPhysics2DSettingsIfAny();
    return settings == nullptr || !settings->GetIgnoreLayerCollision(LayerOf(*colliderA), LayerOf(*colliderB));
}
