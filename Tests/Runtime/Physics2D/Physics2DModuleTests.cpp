// The 2D module's start-up and its world: the manager in its slot before the world, the two player
// loop hooks, the world's replacement after a scene unload, and what the neighbouring services
// guarantee the module.

#include "Runtime/CoreServices/Lifecycle/PlayerLoopHooks.h"
#include "Runtime/CoreServices/Math/Rotations.h"
#include "Runtime/CoreServices/Modules/ModuleInterfaces.h"
#include "Runtime/ObjectModel/Messaging/CallbackRegistry.h"
#include "Runtime/Physics2D/BoxCollider2D.h"
#include "Runtime/Physics2D/Physics2DManager.h"
#include "Runtime/Physics2D/Physics2DWorld.h"
#include "Runtime/Physics2D/Rigidbody2D.h"
#include "Tests/Runtime/Physics2D/Physics2DTestSupport.h"

#include <box2d/b2_body.h>
#include <box2d/b2_world.h>

#include <gtest/gtest.h>

#include <cmath>

using namespace kestrum::test;
using Kestrum::GameObject;

namespace
{
class Physics2DModuleTest : public Physics2DTest
{
};

TEST_F(Physics2DModuleTest, TheStartedModuleHoldsItsManagerWorldGroundBodyAndHooks)
{
    ASSERT_NE(GetPhysics2DManager(), nullptr);
    EXPECT_EQ(GetPhysics2DWorldManager(), static_cast<Physics2DManager*>(GetPhysics2DManager()));
    const b2Body* ground = GetPhysics2DGroundBody();
    ASSERT_NE(ground, nullptr);
    EXPECT_EQ(ground->GetType(), b2_staticBody);
    EXPECT_EQ(GetPhysics2DWorld()->GetBodyList(), ground);
    const PlayerLoopHooks& hooks = GetPlayerLoopHooks();
    ASSERT_NE(hooks.physics2DFixedUpdate, nullptr);
    ASSERT_NE(hooks.physics2DUpdate, nullptr);

    // The fixed-step hook steps the world.
    Rigidbody2D& body = AddBody(NewObject("falling"));
    hooks.physics2DFixedUpdate();
    EXPECT_LT(body.GetBody()->GetLinearVelocity().y, 0.0f);
    // Initialising again changes nothing.
    b2World* world = GetPhysics2DWorld();
    InitializePhysics2D();
    EXPECT_EQ(GetPhysics2DWorld(), world);
}

TEST_F(Physics2DModuleTest, AnEmptiedWorldIsReplacedWithTheSettingsGravityAfterASceneUnload)
{
    b2World* world = GetPhysics2DWorld();
    world->SetGravity(b2Vec2(0.0f, -1.0f));
    // A collider without a body keeps the world.
    GameObject& floor = NewObject("floor");
    AddBox(floor);
    GetEngineCallbackRegistry().sceneObjectsDestroyed.Invoke();
    EXPECT_EQ(GetPhysics2DWorld()->GetGravity().y, -1.0f);
    // So does a rigid body.
    DestroyHierarchy(&floor);
    m_Roots.clear();
    Rigidbody2D& body = AddBody(NewObject("body"));
    GetEngineCallbackRegistry().sceneObjectsDestroyed.Invoke();
    EXPECT_EQ(GetPhysics2DWorld()->GetGravity().y, -1.0f);
    EXPECT_EQ(body.GetBody()->GetWorld(), GetPhysics2DWorld());

    DestroyHierarchy(m_Roots.back());
    m_Roots.clear();
    GetEngineCallbackRegistry().sceneObjectsDestroyed.Invoke();
    EXPECT_FLOAT_EQ(GetPhysics2DWorld()->GetGravity().y, -9.81f) << "a fresh world with the settings' gravity";
    EXPECT_EQ(GetPhysics2DWorld()->GetBodyCount(), 1);
    EXPECT_EQ(GetPhysics2DWorld()->GetBodyList(), GetPhysics2DGroundBody());
}

TEST(Physics2DNeighbourServicesTest, SlerpBlendsLinearlyWhenTheRotationsAreClose)
{
    // Cosine 0.96: the normalised linear blend.
    const float halfAngle = std::acos(0.96f);
    const Quaternionf a = Quaternionf::Identity();
    const Quaternionf b(0.0f, 0.0f, std::sin(halfAngle), std::cos(halfAngle));
    const Quaternionf blended = Slerp(a, b, 0.25f);
    const Quaternionf linear = Normalize(a + (b - a) * 0.25f);
    EXPECT_FLOAT_EQ(blended.z, linear.z);
    EXPECT_FLOAT_EQ(blended.w, linear.w);
    // Cosine 0.5: the spherical blend, a quarter of the angle.
    const Quaternionf far(0.0f, 0.0f, std::sin(std::acos(0.5f)), 0.5f);
    EXPECT_NEAR(Slerp(a, far, 0.25f).z, std::sin(0.25f * std::acos(0.5f)), 1e-6f);
}
}
