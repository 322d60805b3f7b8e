// Collisions: which plane acts, the response's bounce, dampen and energy loss, kills inside the
// resolution pass, world contacts from the ray service and from the plane cache, and the events.

#include "Runtime/Physics/BoxCollider.h"
#include "Tests/Runtime/Particles/QuietParticleSystems.h"
#include "Tests/Support/FakePhysicsQueries.h"

#include <cmath>

namespace particle_collision_tests
{
using ParticleCollisionTest = quiet_particle_systems::QuietParticleSystemTest;
// At this step a speed of 10 covers 0.2 units, enough to carry a particle from height 0.1 to -0.1,
// through a plane at y = 0.
constexpr float kStep = 0.02f;

void ExpectNear(const Vector3f& actual, const Vector3f& expected, const char* what)
{
    EXPECT_NEAR(actual.x, expected.x, 1e-4f) << what;
    EXPECT_NEAR(actual.y, expected.y, 1e-4f) << what;
    EXPECT_NEAR(actual.z, expected.z, 1e-4f) << what;
}

// Both planes touch the particle in the same step, and their responses point in different
// directions, so the resulting velocity tells which plane acted and that the other added nothing.
TEST_F(ParticleCollisionTest, OfTwoPlanesTouchingAParticleTheOneInTheLowerSlotActs)
{
    // The flat plane sends the falling particle straight up, the one turned by 45 degrees sideways.
    const struct
    {
        bool flatFirst;
        Vector3f velocity;
    } cases[] = {{true, Vector3f(0.0f, 10.0f, 0.0f)}, {false, Vector3f(10.0f, 0.0f, 0.0f)}};
    // Each row builds its own system, so slots filled for one order cannot leak into the next.
    for (const auto& row : cases)
    {
        ParticleSystem& system = NewQuietSystem();
        CollisionModule& collision = system.GetCollisionModule();
        collision.SetEnabled(true);
        Transform& flat = NewPlane(Vector3f(0.0f, 0.0f, 0.0f));
        Transform& turned = NewPlane(Vector3f(0.0f, 0.0f, 0.0f), 45.0f);
        // Slots 1 and 4 leave empty ones before and between them: unset planes have to be skipped,
        // and the slot number decides, not the order in which the transforms were created.
        collision.planes[1].SetInstanceID((row.flatFirst ? flat : turned).GetInstanceID());
        collision.planes[4].SetInstanceID((row.flatFirst ? turned : flat).GetInstanceID());
        // The flat plane turns (0, -10, 0) into (0, 10, 0). For the turned one the normal is about
        // (0.707, 0.707, 0): the motion along it is -7.07, and taking away twice that part leaves
        // (10, 0, 0).
        Place(system, {Particle(Vector3f(0.2f, 0.1f, 0.0f), Vector3f(0.0f, -10.0f, 0.0f))});
        Step(system, kStep);
        ExpectNear(system.GetMainBuffer().velocity[0], row.velocity, row.flatFirst ? "flat first" : "turned first");
    }
}

// The motion is parallel to the plane, so there is no approach to reflect. A response here would
// push or slow particles that merely slide along a floor.
TEST_F(ParticleCollisionTest, AParticleGlidingAlongAPlaneAtItsRadiusIsLeftAlone)
{
    ParticleSystem& system = NewQuietSystem();
    system.GetCollisionModule().SetEnabled(true);
    system.GetCollisionModule().planes[0].SetInstanceID(NewPlane(Vector3f(0.0f, 0.0f, 0.0f)).GetInstanceID());
    Place(system, {Particle(Vector3f(0.0f, 0.5f, 0.0f), Vector3f(5.0f, 0.0f, 0.0f))});
    Step(system, kStep);
    // Speed 5 over 0.02 seconds moves it by 0.1 along x, while the height stays at exactly 0.5.
    ExpectNear(system.GetMainBuffer().position[0], Vector3f(0.1f, 0.5f, 0.0f), "moved on");
    ExpectNear(system.GetMainBuffer().velocity[0], Vector3f(5.0f, 0.0f, 0.0f), "unchanged");
}

// The incoming (3, -4, 0) has speed 5, with 3 along the plane and 4 into it. Bounce scales the
// reflected normal part alone, then dampen takes its share of the whole velocity: with bounce 1
// and dampen 0.5, (3, 4, 0) becomes (1.5, 2, 0).
TEST_F(ParticleCollisionTest, BounceAndDampenShapeTheReflectedMotion)
{
    const struct
    {
        float bounce;
        float dampen;
        Vector3f velocity;
    } cases[] = {
        {1.0f, 0.0f, Vector3f(3.0f, 4.0f, 0.0f)},  // the speed is kept
        {0.0f, 0.0f, Vector3f(3.0f, 0.0f, 0.0f)},  // only the tangential motion is left
        {2.0f, 0.0f, Vector3f(3.0f, 8.0f, 0.0f)},  // the normal part doubles
        {1.0f, 0.5f, Vector3f(1.5f, 2.0f, 0.0f)},  // half the speed is lost
        {5.0f, -1.0f, Vector3f(3.0f, 8.0f, 0.0f)}, // clamped to 2 and 0 by the consistency step
    };
    for (const auto& row : cases)
    {
        ParticleSystem& system = NewQuietSystem();
        CollisionModule& collision = system.GetCollisionModule();
        collision.SetEnabled(true);
        SetConstant(collision.bounce, row.bounce);
        SetConstant(collision.dampen, row.dampen);
        // This must follow both SetConstant calls, as it clamps what they stored. In the last row
        // bounce 5 becomes 2 and dampen -1 becomes 0, which gives the same result as the third
        // row.
        collision.CheckConsistency();
        collision.planes[0].SetInstanceID(NewPlane(Vector3f(0.0f, 0.0f, 0.0f)).GetInstanceID());
        Place(system, {Particle(Vector3f(0.0f, 0.1f, 0.0f), Vector3f(3.0f, -4.0f, 0.0f))});
        Step(system, kStep);
        ASSERT_EQ(system.GetParticleCount(), 1u);
        ExpectNear(system.GetMainBuffer().velocity[0], row.velocity, "velocity");
        // Reflecting the velocity is not enough: a particle left below the plane could count as
        // touching again in the next step.
        EXPECT_GE(system.GetMainBuffer().position[0].y, 0.0f) << "moved back out of the plane";
    }
}

// Killing moves the last particle into the freed slot, so the pass has to look at the same index
// again. If it went on to the next one, the particle moved in would miss its collision for this
// step and fall through the plane.
TEST_F(ParticleCollisionTest, EnergyLossKillsInTheSameStepAndTheParticleMovedInIsResolvedToo)
{
    ParticleSystem& system = NewQuietSystem(1.0f);
    CollisionModule& collision = system.GetCollisionModule();
    collision.SetEnabled(true);
    // The loss is a share of the whole lifetime, so 0.5 adds 50 to the age in percent. The first
    // particle reaches 60 + 2 + 50 = 112 and dies, the second 0 + 2 + 50 = 52 and lives.
    SetConstant(collision.energyLossOnCollision, 0.5f);
    collision.planes[0].SetInstanceID(NewPlane(Vector3f(0.0f, 0.0f, 0.0f)).GetInstanceID());
    // The first has lived 60 % of its life: the loss takes it past 100 % and it dies; the second
    // takes its slot and bounces in the same pass.
    Place(system, {Particle(Vector3f(0.0f, 0.1f, 0.0f), Vector3f(0.0f, -10.0f, 0.0f), 0.6f, 1.0f),
                   Particle(Vector3f(5.0f, 0.1f, 0.0f), Vector3f(0.0f, -10.0f, 0.0f), 0.0f, 1.0f)});
    Step(system, kStep);
    ASSERT_EQ(system.GetParticleCount(), 1u);
    const ParticleBuffer& particles = system.GetMainBuffer();
    // The x of 5 identifies the survivor as the second particle, now in slot 0.
    EXPECT_NEAR(particles.position[0].x, 5.0f, 1e-5f);
    ExpectNear(particles.velocity[0], Vector3f(0.0f, 10.0f, 0.0f), "bounced");
    EXPECT_NEAR(particles.agePercent[0], 52.0f, 1e-3f) << "2 % of the step, 50 % of the loss";
}

TEST_F(ParticleCollisionTest, ParticlesSlowerThanTheKillSpeedAfterAContactDie)
{
    ParticleSystem& system = NewQuietSystem();
    CollisionModule& collision = system.GetCollisionModule();
    collision.SetEnabled(true);
    // The limit lies between the two falling speeds: after the bounce the first particle has speed
    // 4 and dies, the second has 5 and stays. The third has speed 1 but is far from the plane, and
    // without a contact the limit does not apply.
    collision.minKillSpeed = 4.5f;
    collision.planes[0].SetInstanceID(NewPlane(Vector3f(0.0f, 0.0f, 0.0f)).GetInstanceID());
    Place(system, {Particle(Vector3f(0.0f, 0.1f, 0.0f), Vector3f(0.0f, -4.0f, 0.0f)),
                   Particle(Vector3f(1.0f, 0.1f, 0.0f), Vector3f(0.0f, -5.0f, 0.0f)),
                   Particle(Vector3f(2.0f, 3.0f, 0.0f), Vector3f(0.0f, -1.0f, 0.0f))});
    Step(system, kStep);
    ASSERT_EQ(system.GetParticleCount(), 2u) << "the slow one that touched died; the slow one in the air lives";
}

// Sets up a world whose single answer to a ray is a floor at y = 0 with an upward normal. The hit
// carries a real collider component, since the recorded events take their instance IDs from it.
class ParticleWorldCollisionTest : public ParticleCollisionTest
{
protected:
    void SetUp() override
    {
        // The base fixture has to be set up before the wall is created and added to its roots.
        ParticleCollisionTest::SetUp();
        Kestrum::GameObject* wall = kestrum::test::NewGameObject("CollisionWall");
        m_Roots.push_back(wall);
        m_Collider = kestrum::test::AddNewComponent<BoxCollider>(*wall);
        // Every ray that reaches y = 0 meets the floor there.
        RaycastHit hit{};
        hit.point = Vector3f(0.0f, 0.0f, 0.0f);
        hit.normal = Vector3f(0.0f, 1.0f, 0.0f);
        hit.distance = 0.1f;
        hit.collider = m_Collider;
        m_Fakes.physics.hits.push_back(hit);
    }

    // Quality 0 casts a ray for the particle in each step, while the cache test passes 1 so that
    // known planes can stand in for rays. Messages are switched on because contacts are recorded
    // as events only then.
    ParticleSystem& NewWorldSystem(int32_t quality)
    {
        ParticleSystem& system = NewQuietSystem();
        CollisionModule& collision = system.GetCollisionModule();
        collision.SetEnabled(true);
        collision.type = CollisionModule::kWorld;
        collision.quality = quality;
        collision.collisionMessages = true;
        return system;
    }

    kestrum::test::FakePhysicsQueries m_Fakes;
    BoxCollider* m_Collider = nullptr;
};

TEST_F(ParticleWorldCollisionTest, AHitOfTheStepsRayBouncesTheParticleAndRecordsAnEvent)
{
    ParticleSystem& system = NewWorldSystem(0);
    Place(system, {Particle(Vector3f(0.0f, 0.1f, 0.0f), Vector3f(0.0f, -10.0f, 0.0f))});
    Step(system, kStep);
    ASSERT_EQ(system.GetParticleCount(), 1u);
    // One particle over one step costs exactly one ray.
    EXPECT_EQ(m_Fakes.physics.queries, 1);
    ExpectNear(m_Fakes.physics.lastRay.origin, Vector3f(0.0f, 0.1f, 0.0f), "the ray starts where the step began");
    ExpectNear(system.GetMainBuffer().velocity[0], Vector3f(0.0f, 10.0f, 0.0f), "bounced");
    const dynamic_array<CollisionEvent>& events = system.GetMainBuffer().collisionEvents.Current();
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].colliderInstanceID, m_Collider->GetInstanceID());
    EXPECT_EQ(events[0].bodyOrColliderInstanceID, m_Collider->GetInstanceID()) << "no rigid body: the collider";
    // The event keeps the velocity of the impact. After the response it would be (0, 10, 0), and a
    // script could no longer tell how the particle hit.
    ExpectNear(events[0].velocity, Vector3f(0.0f, -10.0f, 0.0f), "the motion before the response");
    EXPECT_NEAR(events[0].intersection.y, 0.0f, 1e-4f);
}

// The messages are on and the fake has a hit ready, so neither can be why the list is empty. The
// bounce shows that a contact did take place.
TEST_F(ParticleWorldCollisionTest, PlaneContactsNeverRecordEvents)
{
    ParticleSystem& system = NewQuietSystem();
    CollisionModule& collision = system.GetCollisionModule();
    collision.SetEnabled(true);
    collision.collisionMessages = true;
    collision.planes[0].SetInstanceID(NewPlane(Vector3f(0.0f, 0.0f, 0.0f)).GetInstanceID());
    Place(system, {Particle(Vector3f(0.0f, 0.1f, 0.0f), Vector3f(0.0f, -10.0f, 0.0f))});
    Step(system, kStep);
    ExpectNear(system.GetMainBuffer().velocity[0], Vector3f(0.0f, 10.0f, 0.0f), "bounced");
    EXPECT_TRUE(system.GetMainBuffer().collisionEvents.Current().empty());
    EXPECT_EQ(m_Fakes.physics.queries, 0);
}

// Two steps on one system: the first pays for a ray and stores the plane it finds, the second has
// no budget and must live off that stored plane.
TEST_F(ParticleWorldCollisionTest, BelowHighQualityABudgetOfNoRaysServesEveryParticleFromTheCache)
{
    ParticleSystem& system = NewWorldSystem(1);
    // A slow particle high above the floor: its long cached ray finds the floor without a contact.
    Place(system, {Particle(Vector3f(0.0f, 0.3f, 0.0f), Vector3f(0.0f, -1.0f, 0.0f))});
    // Of a budget of 10 one ray is spent, which leaves 9, and its hit fills one cache entry
    // although the particle moves only 0.02 and does not reach the floor.
    Step(system, kStep, 10);
    EXPECT_EQ(m_Fakes.physics.queries, 1);
    EXPECT_EQ(system.GetState().raycastBudgetLeft, 9);
    EXPECT_EQ(system.GetCollisionModule().planeCache.GetSize(), 1u);
    ExpectNear(system.GetMainBuffer().velocity[0], Vector3f(0.0f, -1.0f, 0.0f), "no contact yet");

    // In the same cell and heading the same way, right above the floor: the cached plane bounces it.
    Place(system, {Particle(Vector3f(0.0f, 0.01f, 0.0f), Vector3f(0.0f, -1.0f, 0.0f))});
    // The particle would go from 0.01 to -0.01 and so cross the floor. With a budget of 0 the
    // plane can come from the cache alone.
    Step(system, kStep, 0);
    EXPECT_EQ(m_Fakes.physics.queries, 1) << "no ray was cast";
    EXPECT_EQ(system.GetState().nextRayIndex, 0) << "the window does not move on without a budget";
    ExpectNear(system.GetMainBuffer().velocity[0], Vector3f(0.0f, 1.0f, 0.0f), "bounced off the cached plane");
}

TEST_F(ParticleWorldCollisionTest, WithoutARayServiceTheParticlesMoveOnAndTheBudgetIsKept)
{
    // Removing the service after SetUp leaves the collision module enabled but with nobody to ask.
    // It must then neither crash nor charge the budget for rays it did not cast.
    SetPhysXRaycast(nullptr);
    ParticleSystem& system = NewWorldSystem(0);
    Place(system, {Particle(Vector3f(0.0f, 0.1f, 0.0f), Vector3f(0.0f, -10.0f, 0.0f))});
    Step(system, kStep, 5);
    // 10 x 0.02 = 0.2 downward from 0.1 gives -0.1, below the floor that a ray would have found.
    ExpectNear(system.GetMainBuffer().position[0], Vector3f(0.0f, -0.1f, 0.0f), "fell through");
    EXPECT_EQ(system.GetState().raycastBudgetLeft, 5);
    // The fixture's fake is put back for whatever runs until teardown. The checks above do not end
    // the test when they fail, so this line is still reached.
    SetPhysXRaycast(&m_Fakes.physics);
}

// The cap keeps a cache that meets ever new cells from growing without end. The cache does not
// evict single entries: the insertion that would pass the cap empties it and is then stored as the
// first new entry.
TEST(CollisionPlaneCacheCap, ALongLivedCacheStartsAgainPastItsCap)
{
    CollisionPlaneCache cache;
    const CachedCollisionPlane plane{Vector3f(0.0f, 1.0f, 0.0f), 0.0f, 1, 1};
    // The loop goes by the cache's own size, as an insertion need not add an entry. The bound of
    // twice the cap ends it even if the size stops growing.
    for (size_t i = 0; i < 2 * CollisionPlaneCache::kMostEntries && cache.GetSize() < CollisionPlaneCache::kMostEntries;
         ++i)
        cache.Insert(Vector3f(float(i) + 0.5f, 0.0f, 0.0f), Vector3f(1.0f, 0.0f, 0.0f), plane, 1.0f);
    // The cache must be exactly full here, or the next insertion would not be the one that passes
    // the cap.
    ASSERT_EQ(cache.GetSize(), CollisionPlaneCache::kMostEntries);
    cache.Insert(Vector3f(-5.0f, 0.0f, 0.0f), Vector3f(1.0f, 0.0f, 0.0f), plane, 1.0f);
    EXPECT_EQ(cache.GetSize(), 1u);
    CachedCollisionPlane found{};
    // The entry went in at x = -5 and is found from -4.5: with cells of size 1 both lie in one
    // cell, so the lookup goes by cell and direction, not by exact position.
    EXPECT_TRUE(cache.Find(Vector3f(-4.5f, 0.0f, 0.0f), Vector3f(1.0f, 0.0f, 0.0f), 1.0f, found));
    EXPECT_EQ(found.bodyOrColliderInstanceID, 1);
    // The cell around x = 3 was filled by the loop, at 3.5. Not finding it confirms that the old
    // entries are gone and not just uncounted.
    EXPECT_FALSE(cache.Find(Vector3f(3.0f, 0.0f, 0.0f), Vector3f(1.0f, 0.0f, 0.0f), 1.0f, found));
}
}
