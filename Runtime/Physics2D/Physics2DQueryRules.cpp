/*
 * Decides which fixtures found by a 2D query count as hits. The rules come from the settings on
 * each call, so a changed setting takes effect at the next one. A fixture then passes the trigger,
 * object, layer and depth tests in turn, and the first that fails drops it.
 */
#include "Runtime/Physics2D/Physics2DQueryRules.h"

#include "Runtime/ObjectModel/GameObjects/GameObject.h"
#include "Runtime/ObjectModel/GameObjects/Transform.h"
#include "Runtime/Physics2D/Collider2D.h"
#include "Runtime/Physics2D/Physics2DSettings.h"

#include <box2d/b2_fixture.h>

Physics2DQueryRules CurrentPhysics2DQueryRules()
{
    const Physics2DSettings* settings = GetPhysics2DSettingsIfAny();
    if (settings == nullptr)
        return {true, true};
    return {settings->GetQueriesHitTriggers(), settings->GetQueriesStartInColliders()};
}

float Physics2DDepthOf(const Collider2D& collider)
{
    // The game object must exist here; CountedCollider2D checks that before it asks for the depth.
    const Transform* transform = collider.GetGameObjectPtr()->GetTransform();
    return transform != nullptr ? transform->GetPosition().z : 0.0f;
}

Collider2D* CountedCollider2D(const b2Fixture& fixture, const Physics2DQueryFilter& filter, bool hitsTriggers)
{
    if (fixture.IsSensor() && !hitsTriggers)
        return nullptr;
    Collider2D* collider = Collider2D::FromFixture(fixture);
    if (collider == nullptr || collider->GetGameObjectPtr() == nullptr)
        return nullptr;
    // The & 31 keeps the shift within the 32 bits of the mask. Layer 5 tests the bit of value 32.
    if ((filter.layerMask & (1u << (collider->GetGameObjectPtr()->GetLayer() & 31))) == 0)
        return nullptr;
    const float depth = Physics2DDepthOf(*collider);
    // Both bounds are inclusive, and a NaN depth fails the comparisons and is dropped.
    return depth >= filter.minDepth && depth <= filter.maxDepth ? collider : nullptr;
}
