// The cached configuration and coin table over a resource load the test controls: a configuration
// stored, one destroyed since it was loaded, none at all.

#include "Game/Configuration/GameConfig.h"
#include "Game/SceneFlow/CoinTypes.h"
#include "Game/TapLoop/CoinType.h"
#include "Platform/Corvane/String.h"
#include "Tests/Support/GameDataTestSupport.h"
#include "Tests/Support/ResourceLoadRecorder.h"

#include <gtest/gtest.h>

namespace
{
using Loads = kestrum::test::ResourceLoadRecorder;

// Both caches are static, so they are cleared before each test, to force a first fetch, and again
// after it, to leave no pointer to this test's objects.
class CoinTableAccessTest : public kestrum::test::GameDataTest
{
protected:
    void SetUp() override
    {
        GameDataTest::SetUp();
        Loads::Install();
        GameConfig::instance = nullptr;
        CoinTypes::table = nullptr;
    }
    void TearDown() override
    {
        GameConfig::instance = nullptr;
        CoinTypes::table = nullptr;
        Loads::stored = nullptr;
        GameDataTest::TearDown();
    }
    // Makes an object that counts as alive, for which a native pointer other than null is needed.
    // The address of a member of the fixture serves as that pointer. Setting m_CachedPtr to null
    // later makes the object count as destroyed while the C++ pointer to it stays usable.
    template<class T>
    T* Live(int32_t instanceID)
    {
        T* object = New<T>();
        object->m_InstanceID = instanceID;
        object->m_CachedPtr = &m_NativeStandIn;
        return object;
    }

    int m_NativeStandIn = 0;
};

TEST_F(CoinTableAccessTest, TheConfigurationIsLoadedOnceAndAgainOnlyOnceDestroyed)
{
    EXPECT_EQ(GameConfig::get_Instance(), nullptr);
    EXPECT_EQ(Loads::lastPath, GameConfig::kResourcePath);
    GameConfig* first = Live<GameConfig>(11);
    Loads::stored = first;
    EXPECT_EQ(GameConfig::get_Instance(), first);
    EXPECT_EQ(GameConfig::get_Instance(), first);
    // The call that found nothing was load 1 and was not cached, the first call with a stored
    // configuration was load 2, and the repeated call came from the cache.
    EXPECT_EQ(Loads::loads, 2);
    // The cached pointer itself is still not null, so a plain null check would keep returning the
    // destroyed configuration.
    first->m_CachedPtr = nullptr;
    GameConfig* second = Live<GameConfig>(12);
    Loads::stored = second;
    EXPECT_EQ(GameConfig::get_Instance(), second);
    EXPECT_EQ(Loads::loads, 3);
}

TEST_F(CoinTableAccessTest, TheCoinTableIsCachedAndFetchedAgainOnceDestroyed)
{
    // Nothing is stored, so there is no configuration to take the table from, and the call raises
    // instead of returning null.
    EXPECT_EQ(kestrum::test::ScriptExceptionRaisedBy([] { CoinTypes::get_Table(); }), "NullReferenceException");
    auto* config = Live<GameConfig>(21);
    Loads::stored = config;
    config->coinTypes = Live<CoinTypeTable>(22);
    CoinTypeTable* first = config->coinTypes;
    EXPECT_EQ(CoinTypes::get_Table(), first);
    // The configuration now names another table, but the cached one wins until it is destroyed.
    config->coinTypes = Live<CoinTypeTable>(23);
    EXPECT_EQ(CoinTypes::get_Table(), first) << "cached";
    first->m_CachedPtr = nullptr;
    EXPECT_EQ(CoinTypes::get_Table(), config->coinTypes);
}
}
