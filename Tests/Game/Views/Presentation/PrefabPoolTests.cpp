/*
 * Checks prefab pools: how they grow, hand out and take back copies, hold their names, and get a
 * copy back after a delay. Tests mostly begin with NewManager, which builds a host object with a
 * manager and a prefab. GetPool then gives the pool, and Take and Release are watched through
 * freeList and get_FreeCount. The fixture holds a single host and a single prefab, so a test that
 * builds several managers has to call DestroyMade between them. Pools also share a registry by
 * name, which a pool must leave before another can use the same name.
 */
#include "Game/Views/Presentation/PrefabPool.h"
#include "Game/Views/Presentation/ReturnToPoolAfterDelay.h"
#include "Platform/Corvane/String.h"
#include "ScriptAPI/Objects/GameObject.h"
#include "ScriptAPI/Objects/Transform.h"
#include "Tests/Support/GameFixture.h"

#include <gtest/gtest.h>

namespace prefab_pool_tests
{
using EngineObject = KestrumEngine::Object;
using KestrumEngine::GameObject;

class PrefabPoolTest : public kestrum::test::GameFixture
{
protected:
    void TearDown() override
    {
        // The objects go while the base fixture is still set up.
        DestroyMade();
        GameFixture::TearDown();
    }
    // The manager's object (with its pools and parked copies) and the prefab.
    void DestroyMade()
    {
        // The check turns away null as well as objects that a test has already destroyed.
        // Destroying the host takes its pools and their parked copies with it.
        for (GameObject* made : {m_Host, m_Prefab})
            if (EngineObject::op_Implicit(made))
                EngineObject::DestroyImmediate(made);
        // Cleared because a test may call this itself and TearDown then runs it again.
        m_Host = m_Prefab = nullptr;
    }
    // The default size is set before GetPool is called, because a pool takes its initial size from
    // it when it is made. The prefab's name matters too, since it becomes part of the pool's name.
    PrefabPoolManager* NewManager(int32_t defaultSize)
    {
        m_Host = GameObject::New(corvane::String::New("Pools"));
        auto* manager = m_Host->AddComponent<PrefabPoolManager>();
        manager->defaultPoolSize = defaultSize;
        m_Prefab = GameObject::New(corvane::String::New("Spark"));
        return manager;
    }
    static GameObject* Body(EngineObject* instance) { return KestrumEngine::StrictCast<GameObject>(instance); }

    GameObject* m_Host = nullptr;
    GameObject* m_Prefab = nullptr;
};

TEST_F(PrefabPoolTest, AnEmptyPoolGrowsByItsInitialSizeAtLeastOneAndHandsOutTheOldestFirst)
{
    // With size 0 nothing is parked at the start, and the first take makes one copy and hands it
    // straight out, leaving 0. With size 5 five are parked and the take leaves 4.
    const struct
    {
        int32_t initialSize;
        int32_t parkedAtStart;
        int32_t parkedAfterFirstTake;
    } cases[] = {{0, 0, 0}, {1, 1, 0}, {5, 5, 4}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.initialSize);
        PrefabPool* pool = NewManager(c.initialSize)->GetPool(m_Prefab);
        EXPECT_EQ(pool->get_FreeCount(), c.parkedAtStart);
        // Read before the take, which removes the entry. It stays null for size 0, where there is
        // no parked copy to compare with.
        EngineObject* first = pool->get_FreeCount() > 0 ? pool->freeList->get_Item(0) : nullptr;
        EngineObject* taken = pool->Take();
        EXPECT_EQ(pool->get_FreeCount(), c.parkedAfterFirstTake);
        if (first != nullptr)
        {
            EXPECT_EQ(taken, first) << "the oldest parked copy goes first";
        }
        // A taken copy has no parent, so destroying the host would not reach it.
        EngineObject::DestroyImmediate(taken);
        // This also frees the pool's name, which the next round uses again because its prefab is
        // called "Spark" too.
        DestroyMade();
    }
    // Empty at a take, a pool of five makes five copies and keeps four.
    PrefabPool* pool = NewManager(5)->GetPool(m_Prefab);
    // These five takes use up the parked copies, so the sixth one below is the take that has to
    // grow the pool.
    for (int32_t i = 0; i < 5; ++i)
        pool->Take();
    pool->Take();
    EXPECT_EQ(pool->get_FreeCount(), 4);
}

TEST_F(PrefabPoolTest, ATakenCopyIsActiveWithoutParentAndAReleasedOneIsParkedUnderThePool)
{
    PrefabPool* pool = NewManager(2)->GetPool(m_Prefab);
    GameObject* copy = Body(pool->Take());
    EXPECT_TRUE(copy->get_activeSelf());
    EXPECT_EQ(copy->get_transform()->get_parent(), nullptr);
    // The pool hands out a copy, not the prefab itself.
    EXPECT_NE(copy, m_Prefab);

    pool->Release(copy);
    EXPECT_FALSE(copy->get_activeSelf());
    EXPECT_EQ(copy->get_transform()->get_parent(), m_Host->get_transform());
    // Together with taking from the front this makes a queue: the copy released last is the last
    // to be used again.
    EXPECT_EQ(pool->freeList->get_Item(pool->get_FreeCount() - 1), copy) << "released copies go to the end";
}

TEST_F(PrefabPoolTest, TheManagerMakesOnePoolPerPrefabThatIsFoundByItsNameUntilTornDown)
{
    PrefabPoolManager* manager = NewManager(1);
    PrefabPool* pool = manager->GetPool(m_Prefab);
    // Asking again for the same prefab must not build a second pool.
    EXPECT_EQ(manager->GetPool(m_Prefab), pool);
    EXPECT_EQ(pool->poolName->ToUtf8(), std::string(PrefabPoolManager::kPoolNamePrefix) + "Spark");
    EXPECT_EQ(PrefabPool::Find(pool->poolName), pool);
    // An unknown name and a null name both answer null.
    EXPECT_EQ(PrefabPool::Find(corvane::String::New("pool_Nothing")), nullptr);
    EXPECT_EQ(PrefabPool::Find(nullptr), nullptr);

    // The pool object itself lives on after this, so its name can still be read for the lookup
    // below.
    pool->Teardown();
    EXPECT_EQ(PrefabPool::Find(pool->poolName), nullptr) << "the name is free again";
    // A second teardown of the same pool has to pass without trouble.
    pool->Teardown();
}

TEST_F(PrefabPoolTest, APoolPlacedInASceneInitialisesOnItsStartAndLeavesTheRegistryWhenDestroyed)
{
    m_Host = GameObject::New(corvane::String::New("Scene Pool"));
    m_Prefab = GameObject::New(corvane::String::New("Coin"));
    // There is no manager here. The fields are filled in after the component is added and before
    // the first frame, because the pool reads them when it starts in that frame.
    auto* pool = m_Host->AddComponent<PrefabPool>();
    pool->prefab = m_Prefab;
    pool->initialSize = 3;
    pool->poolName = corvane::String::New("coins");
    m_Loop->RunFrame();
    // The name is a newly made string, so the lookup goes by its text and not by the string
    // object.
    EXPECT_EQ(PrefabPool::Find(corvane::String::New("coins")), pool);
    EXPECT_EQ(pool->get_FreeCount(), 3);

    EngineObject::DestroyImmediate(m_Host);
    m_Host = nullptr;
    EXPECT_EQ(PrefabPool::Find(corvane::String::New("coins")), nullptr);
}
}

namespace prefab_pool_tests
{
// Frames of the loop are a quarter of a second.
TEST_F(PrefabPoolTest, AnEffectGivesItselfBackAfterItsDelayEachTimeItIsTakenAndANegativeDelayNever)
{
    PrefabPool* pool = NewManager(1)->GetPool(m_Prefab);
    // The component goes on the one parked copy and not on the prefab. With a pool of one, each
    // take returns this same copy, so giveBack stays the right component in both rounds.
    auto* giveBack = Body(pool->freeList->get_Item(0))->AddComponent<ReturnToPoolAfterDelay>();
    giveBack->Delay = 0.5f;
    giveBack->PoolName = pool->poolName;
    // The second round shows that the delay starts afresh with each take.
    for (int round = 0; round < 2; ++round)
    {
        SCOPED_TRACE(round);
        GameObject* effect = Body(pool->Take());
        // One frame is 0.25 s of the 0.5 s delay, so the effect must still be out.
        m_Loop->RunFrames(1);
        EXPECT_TRUE(effect->get_activeSelf());
        // Now 1 s has passed since the take, well beyond the delay.
        m_Loop->RunFrames(3);
        EXPECT_FALSE(effect->get_activeSelf()) << "back after half a second";
        EXPECT_EQ(pool->get_FreeCount(), 1);
        EXPECT_EQ(effect->get_transform()->get_parent(), m_Host->get_transform());
    }

    // Changed while the copy is parked, so the next take starts with the new value. The eight
    // frames below add up to 2 s.
    giveBack->Delay = -1.0f;
    GameObject* kept = Body(pool->Take());
    m_Loop->RunFrames(8);
    EXPECT_TRUE(kept->get_activeSelf());
    EXPECT_EQ(pool->get_FreeCount(), 0);
}
}

namespace prefab_pool_tests
{
TEST_F(PrefabPoolTest, ASecondReleaseOfAParkedInstanceIsIgnoredSoNoTwoTakersShareIt)
{
    // With size 0 each of these takes finds the pool empty and makes a new copy.
    PrefabPool* pool = NewManager(0)->GetPool(m_Prefab);
    EngineObject* first = pool->Take();
    EngineObject* second = pool->Take();
    pool->Release(first);
    pool->Release(first);
    // Had the second release been added, the list would hold the same copy twice and the two takes
    // below would both return it.
    EXPECT_EQ(pool->get_FreeCount(), 1);
    EXPECT_EQ(EntriesContaining(PrefabPool::kDoubleReleaseWarning), 1);
    pool->Release(second);
    EngineObject* takenA = pool->Take();
    EngineObject* takenB = pool->Take();
    EXPECT_NE(takenA, takenB) << "two takes after the releases give two different instances";
    EXPECT_EQ(takenA, first);
    EXPECT_EQ(takenB, second);
}

TEST_F(PrefabPoolTest, APoolWhoseNameIsTakenLogsAnErrorAndWorksUnregistered)
{
    PrefabPoolManager* manager = NewManager(1);
    PrefabPool* pool = manager->GetPool(m_Prefab);
    // A second prefab of the same name gives the same pool name.
    GameObject* twin = GameObject::New(corvane::String::New("Spark"));
    // Pools are kept by prefab object and not by name, so the twin gets a pool of its own even
    // though the names are equal.
    PrefabPool* second = manager->GetPool(twin);
    ASSERT_NE(second, pool);
    EXPECT_EQ(ErrorsContaining(PrefabPool::kDuplicateNameError), 1);
    EXPECT_EQ(PrefabPool::Find(pool->poolName), pool) << "the name stays with the first pool";
    // Losing the name does not stop the pool from parking its initial copy.
    EXPECT_EQ(second->get_FreeCount(), 1);
    EngineObject* taken = second->Take();
    EXPECT_NE(taken, nullptr);
    second->Release(taken);
    EXPECT_EQ(second->get_FreeCount(), 1);

    // The duplicate goes first, while the other pool still holds the name. A teardown that removed
    // the entry by name alone would fail the next check.
    second->Teardown();
    EXPECT_EQ(PrefabPool::Find(pool->poolName), pool) << "tearing down the duplicate frees nothing of the first";
    pool->Teardown();
    EXPECT_EQ(PrefabPool::Find(pool->poolName), nullptr);
    // The fixture does not know this object, so the test destroys it.
    EngineObject::DestroyImmediate(twin);
}
}
