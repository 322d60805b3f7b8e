// The two sphere spawners: copies at the sphere, their count bound, the rate with its banked time,
// expiry, bursts, clearing on disable, and the pooled one's reuse of its copies.

#include "Game/Views/Scenes/Views/SphereSpawners.h"
#include "Platform/Corvane/String.h"
#include "ScriptAPI/Objects/GameObject.h"
#include "ScriptAPI/Objects/Transform.h"
#include "Tests/Support/GameFixture.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace sphere_spawner_tests
{
using KestrumEngine::GameObject;

// Supplies spawners of either kind with a radius of 2. Most tests call Start and Advance
// themselves to choose exact time steps, and one leaves both to the frame loop.
class SphereSpawnersTest : public kestrum::test::GameFixture
{
protected:
    // The fields are set after the component is added but before Start runs, so Start already sees
    // them. The initial and burst counts are left for the test to set.
    template<class T>
    T* NewSpawner(int32_t maxCount, float spawnRate, float lifetime)
    {
        GameObject* prefab = GameObject::New(corvane::String::New("Spark"));
        auto* spawner = GameObject::New(corvane::String::New("Spawner"))->AddComponent<T>();
        spawner->prefab = prefab;
        spawner->maxCount = maxCount;
        spawner->spawnRate = spawnRate;
        spawner->lifetime = lifetime;
        spawner->radius = 2.0f;
        return spawner;
    }
};

// Each case runs on both spawners.
template<class T>
class SphereSpawnerKindsTest : public SphereSpawnersTest
{
};
using SpawnerKinds = ::testing::Types<SphereSpawner, PooledSphereSpawner>;
// The base class depends on the type parameter here, so the tests have to reach the helper as
// this->template NewSpawner.
TYPED_TEST_SUITE(SphereSpawnerKindsTest, SpawnerKinds);

// At a rate of 2 the interval is 0.5 s: a frame of 1.2 s spawns two copies and banks 0.2. A frame
// of exactly 0.5 s spawns none and banks it all, because the banked time must exceed the interval.
// A rate of zero or below never spawns, but its time is still banked.
TYPED_TEST(SphereSpawnerKindsTest, TheRateSpawnsWholeIntervalsAndBanksTheRest)
{
    struct RateCase
    {
        float rate;
        float frame;
        int32_t spawned;
        float banked;
    };
    const RateCase cases[] = {
        {2.0f, 1.2f, 2, 0.2f}, {2.0f, 0.5f, 0, 0.5f},  {1.0f, 3.5f, 3, 0.5f},
        {0.0f, 4.0f, 0, 4.0f}, {-1.0f, 2.0f, 0, 2.0f},
    };
    for (const RateCase& c : cases)
    {
        SCOPED_TRACE(std::to_string(c.rate) + " per second, frame " + std::to_string(c.frame));
        auto* spawner = this->template NewSpawner<TypeParam>(10, c.rate, 100.0f);
        spawner->Start();
        spawner->Advance(c.frame);
        EXPECT_EQ(spawner->get_AliveCount(), c.spawned);
        EXPECT_NEAR(spawner->timeAccumulator, c.banked, 1e-5f);
    }
}

TYPED_TEST(SphereSpawnerKindsTest, CountsAreCutToTheMostAliveAndSpawningWaitsForAnExpiry)
{
    auto* spawner = this->template NewSpawner<TypeParam>(3, 2.0f, 1.0f);
    spawner->initialCount = 5;
    spawner->Start();
    EXPECT_EQ(spawner->initialCount, 3) << "the field keeps the cut value";
    EXPECT_EQ(spawner->get_AliveCount(), 3);
    // The interval is 0.5 s, and 0.75 s exceeds it once. That interval is used up although there
    // is no room to spawn, which leaves 0.25.
    spawner->Advance(0.75f);
    EXPECT_EQ(spawner->get_AliveCount(), 3) << "full: nothing more spawns";
    EXPECT_FLOAT_EQ(spawner->timeAccumulator, 0.25f) << "no time is banked for a full spawner";
    spawner->Advance(0.25f);
    // The first three reached their lifetime exactly and expired in this frame; then one interval
    // had passed strictly.
    EXPECT_EQ(spawner->get_AliveCount(), 0);
    // The banked 0.5 s only equalled the interval before, so nothing had spawned. With this frame
    // it is 1.0 s: one copy spawns, and the remaining 0.5 s again does not exceed the interval.
    spawner->Advance(0.5f);
    EXPECT_EQ(spawner->get_AliveCount(), 1);
    // The burst is first cut from 7 to the maximum of 3. One copy is already alive, so only two
    // are added.
    spawner->burstCount = 7;
    spawner->Burst();
    EXPECT_EQ(spawner->burstCount, 3);
    EXPECT_EQ(spawner->get_AliveCount(), 3);
}

// Once the spawner is full, the loop has to end without counting off the remaining intervals one
// by one. What stays banked must still lie between 0 and one interval, here 1e-9 s, so that the
// next frame does not inherit the backlog.
TYPED_TEST(SphereSpawnerKindsTest, AHugeRateWithALongFrameStopsOnceFull)
{
    auto* spawner = this->template NewSpawner<TypeParam>(5, 1.0e9f, 1000.0f);
    spawner->Start();
    spawner->Advance(100.0f); // without the stop this would turn 1e11 times
    EXPECT_EQ(spawner->get_AliveCount(), 5);
    EXPECT_GE(spawner->timeAccumulator, 0.0f);
    EXPECT_LE(spawner->timeAccumulator, 1.0e-9f);
    // Raising the maximum to 50 makes room again, but without a prefab the count can never grow.
    // The loop therefore needs an end that does not depend on becoming full.
    spawner->prefab = nullptr;
    spawner->maxCount = 50;
    spawner->Advance(100.0f);
    EXPECT_EQ(spawner->get_AliveCount(), 5) << "no prefab: nothing spawns and the loop ends";
}

// A rate of 0 leaves only the four initial copies. They are children of the spawner, so the length
// of their local position is their distance from it and must equal the radius of 2.
TYPED_TEST(SphereSpawnerKindsTest, CopiesStandOnTheSphereUnderTheSpawner)
{
    auto* spawner = this->template NewSpawner<TypeParam>(4, 0.0f, 10.0f);
    spawner->initialCount = 4;
    spawner->Start();
    KestrumEngine::Transform* parent = spawner->get_transform();
    ASSERT_EQ(parent->get_childCount(), 4);
    for (int32_t i = 0; i < 4; ++i)
    {
        KestrumEngine::Transform* child = parent->GetChild(i);
        EXPECT_NEAR(child->get_localPosition().get_magnitude(), 2.0f, 1e-4f);
    }
}

// Without clearOnDisable the two copies survive the disabling and still count as alive.
TYPED_TEST(SphereSpawnerKindsTest, DisablingClearsOnlyWhenAsked)
{
    for (bool clear : {false, true})
    {
        SCOPED_TRACE(clear);
        auto* spawner = this->template NewSpawner<TypeParam>(4, 0.0f, 10.0f);
        spawner->initialCount = 2;
        spawner->clearOnDisable = clear;
        spawner->Start();
        spawner->set_enabled(false);
        EXPECT_EQ(spawner->get_AliveCount(), clear ? 0 : 2);
    }
}

// Four frames of 0.25 s bank 1.0 s in all. The third takes the banked time to 0.75 and spawns one
// copy; the fourth brings the remainder to 0.5, which only equals the interval, so the total is 2
// + 1 = 3.
TEST_F(SphereSpawnersTest, TheFrameMessagesStartAndAdvanceTheSpawner)
{
    auto* spawner = NewSpawner<SphereSpawner>(10, 2.0f, 100.0f);
    spawner->initialCount = 2;
    m_Loop->RunFrame();
    EXPECT_EQ(spawner->get_AliveCount(), 2) << "Start spawned the first copies";
    m_Loop->RunFrames(3); // 1.0 s of frames of 0.25 s: one interval passed strictly
    EXPECT_EQ(spawner->get_AliveCount(), 3);
}

// Expired copies stay in the list with their objects switched off, and a later burst takes them up
// again. The instances are remembered before the expiry, so the second burst can be shown to use
// the same two objects.
TEST_F(SphereSpawnersTest, ThePooledSpawnerReusesItsCopiesAndNeverDestroysThem)
{
    auto* spawner = NewSpawner<PooledSphereSpawner>(2, 0.0f, 1.0f);
    spawner->burstCount = 2;
    spawner->Start();
    spawner->Burst();
    ASSERT_EQ(spawner->copies->get_Count(), 2);
    std::set<GameObject*> instances{spawner->copies->get_Item(0)->instance, spawner->copies->get_Item(1)->instance};
    spawner->Advance(1.0f);
    EXPECT_EQ(spawner->get_AliveCount(), 0);
    for (GameObject* instance : instances)
    {
        // The pointer stays non-null even for a destroyed object, so the engine has to be asked
        // whether the object still exists.
        ASSERT_TRUE(KestrumEngine::Object::op_Implicit(instance)) << "kept, not destroyed";
        EXPECT_FALSE(instance->get_activeSelf()) << "switched off";
    }
    spawner->Burst();
    EXPECT_EQ(spawner->copies->get_Count(), 2) << "no new copies";
    EXPECT_EQ(spawner->get_AliveCount(), 2);
    for (int32_t i = 0; i < 2; ++i)
    {
        EXPECT_EQ(instances.count(spawner->copies->get_Item(i)->instance), 1u);
        EXPECT_TRUE(spawner->copies->get_Item(i)->instance->get_activeSelf());
        // The age must start again at 0; a reused copy that kept its age of 1.0 would already be
        // at its lifetime and expire in the next frame.
        EXPECT_FLOAT_EQ(spawner->copies->get_Item(i)->age, 0.0f);
    }
}
}
