// The cached configuration and coin table over a resource load the test controls: a configuration
// stored, one destroyed since it was loaded, none at all.

#include "Game/Model/Configuration/GameConfig.h"
#include "Game/Model/SceneFlow/CoinTypes.h"
#include "Game/Model/TapLoop/CoinType.h"
#include "Platform/Corvane/String.h"
#include "ScriptAPI/Objects/ScriptableObject.h"
#include "Tests/Support/GameDataTestSupport.h"
#include "Tests/Support/GameFixture.h"
#include "Tests/Support/ResourceLoadRecorder.h"

#include <gtest/gtest.h>

// A named namespace: its using-declarations stay out of the files batched after this one.
namespace coin_table_access_tests
{
using KestrumEngine::Object;
using KestrumEngine::ScriptableObject;
using Loads = kestrum::test::ResourceLoadRecorder;

// GameConfig::instance and CoinTypes::table are static caches, so a value left by one test would
// satisfy the next without a load. They are emptied on both sides of each test.
class CoinTableAccessTest : public kestrum::test::GameFixture
{
protected:
    void SetUp() override
    {
        GameFixture::SetUp();
        Loads::Install();
        GameConfig::instance = nullptr;
        CoinTypes::table = nullptr;
    }
    void TearDown() override
    {
        GameConfig::instance = nullptr;
        CoinTypes::table = nullptr;
        Loads::stored = nullptr;
        GameFixture::TearDown();
    }
};

TEST_F(CoinTableAccessTest, TheConfigurationIsLoadedOnceAndAgainOnlyOnceDestroyed)
{
    EXPECT_EQ(GameConfig::get_Instance(), nullptr);
    EXPECT_EQ(Loads::lastPath, GameConfig::kResourcePath);
    Loads::stored = ScriptableObject::CreateInstance<GameConfig>();
    GameConfig* first = GameConfig::get_Instance();
    ASSERT_TRUE(Object::op_Implicit(first));
    EXPECT_EQ(GameConfig::get_Instance(), first);
    // Two loads for three calls: the first found nothing and its null was not kept, the second
    // found the stored configuration, and the third was answered from the cache.
    EXPECT_EQ(Loads::loads, 2);
    Object::DestroyImmediate(first);
    // The cache still points at the destroyed object here, so a plain null check would hand it out
    // again. A third load has to supply another live object.
    GameConfig* second = GameConfig::get_Instance();
    EXPECT_TRUE(Object::op_Implicit(second));
    EXPECT_NE(second, first);
    EXPECT_EQ(Loads::loads, 3);
}

TEST_F(CoinTableAccessTest, TheCoinTableIsCachedAndFetchedAgainOnceDestroyed)
{
    // No configuration is stored yet, so there is none to read a table from, and the lookup raises
    // instead of returning null.
    EXPECT_EQ(kestrum::test::ScriptExceptionRaisedBy([] { CoinTypes::get_Table(); }), "NullReferenceException");
    auto* packaged = ScriptableObject::CreateInstance<GameConfig>();
    packaged->coinTypes = ScriptableObject::CreateInstance<CoinTypeTable>();
    Loads::stored = packaged;
    CoinTypeTable* first = CoinTypes::get_Table();
    GameConfig* config = GameConfig::get_Instance();
    EXPECT_EQ(first, config->coinTypes);
    // The configuration's table is swapped while the first one is cached. The old table must keep
    // coming back until it is destroyed; only then is the configuration read again and the
    // replacement found.
    config->coinTypes = ScriptableObject::CreateInstance<CoinTypeTable>();
    EXPECT_EQ(CoinTypes::get_Table(), first) << "cached";
    Object::DestroyImmediate(first);
    EXPECT_EQ(CoinTypes::get_Table(), config->coinTypes);
}
}
