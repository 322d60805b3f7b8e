// The cached accessor of the game data over a resource load the test controls: an asset stored,
// one destroyed since it was loaded, none at all.

#include "Game/Model/GameData/GameData.h"
#include "Game/Model/TapLoop/TuningTable.h"
#include "Platform/Corvane/String.h"
#include "Tests/Support/GameDataTestSupport.h"
#include "Tests/Support/ResourceLoadRecorder.h"

#include <gtest/gtest.h>

namespace
{
// What the load finds under a path, and what it was asked.
using Loads = kestrum::test::ResourceLoadRecorder;

// The accessor keeps its asset in the static GameData::instance and the recorder keeps its state
// in statics too, so both outlive a single test. The fixture resets them around each test;
// otherwise an asset cached by one test would be returned in the next without a load.
class GameDataAccessorTest : public kestrum::test::GameDataTest
{
protected:
    void SetUp() override
    {
        GameDataTest::SetUp();
        Loads::Install();
        // With the cached pointer null, the first get_Instance of the test has to go to the load.
        GameData::instance = nullptr;
    }
    void TearDown() override
    {
        // The cached and the stored asset belong to this test, so both pointers are dropped before
        // the base fixture is torn down.
        GameData::instance = nullptr;
        Loads::stored = nullptr;
        GameDataTest::TearDown();
    }

    // A live asset with every member set (each member the same live table: only presence counts).
    GameData* NewLiveAsset(int32_t instanceID)
    {
        GameData* data = New<GameData>();
        data->m_InstanceID = instanceID;
        // A non-null native pointer makes the asset count as live. Setting it back to null later
        // plays an asset that was destroyed.
        data->m_CachedPtr = &m_NativeStandIn;
        for (const corvane::Field& field : corvane::ClassOf<GameData>().GetFields())
        {
            // Static fields have no place inside the object, and the check on the declaring class
            // keeps the write by offset from landing on inherited members such as the m_CachedPtr
            // set above. The table goes in as a plain object pointer whatever type the member
            // declares, which holds only while members are tested for presence and never read as
            // their own table.
            if (!field.IsStatic() && field.declaringClass == &corvane::ClassOf<GameData>())
                *reinterpret_cast<corvane::Object**>(reinterpret_cast<char*>(data) + field.offset) = New<TuningTable>();
        }
        return data;
    }

    int m_NativeStandIn = 0;
};

TEST_F(GameDataAccessorTest, TheFirstCallLoadsFromTheResourcePathAndTheSecondReturnsTheSameAsset)
{
    Loads::stored = NewLiveAsset(11);
    GameData* first = GameData::get_Instance();
    GameData* second = GameData::get_Instance();
    EXPECT_EQ(first, Loads::stored);
    EXPECT_EQ(second, first);
    // Two calls with one load show that the second answer came from the cache.
    EXPECT_EQ(Loads::loads, 1);
    EXPECT_EQ(Loads::lastPath, GameData::kResourcePath);
    EXPECT_TRUE(LoggedLines().empty());
}

TEST_F(GameDataAccessorTest, AfterTheAssetIsDestroyedTheNextCallLoadsANewOneAndKeepsIt)
{
    GameData* old = NewLiveAsset(11);
    Loads::stored = old;
    ASSERT_EQ(GameData::get_Instance(), old);
    // The old object stays cached and its address is still non-null, so a plain pointer test would
    // go on returning it. The accessor has to notice that its native side is gone.
    old->m_CachedPtr = nullptr;
    GameData* renewed = NewLiveAsset(12);
    Loads::stored = renewed;
    EXPECT_EQ(GameData::get_Instance(), renewed);
    EXPECT_EQ(GameData::get_Instance(), renewed);
    // One load for the old asset and one for the renewed; the last call added none.
    EXPECT_EQ(Loads::loads, 2);
}

TEST_F(GameDataAccessorTest, WithoutAStoredAssetEveryCallIsNullAndLoadsAgain)
{
    // A null result is not cached: after call 3 the recorder has counted 3 loads.
    for (int call = 1; call <= 3; ++call)
    {
        SCOPED_TRACE(call);
        EXPECT_EQ(GameData::get_Instance(), nullptr);
        EXPECT_EQ(Loads::loads, call);
    }
    // Once an asset is stored, the next call finds it.
    Loads::stored = NewLiveAsset(13);
    EXPECT_EQ(GameData::get_Instance(), Loads::stored);
}

TEST_F(GameDataAccessorTest, AnAssetLackingMembersIsReturnedWithOneErrorPerMissingMember)
{
    GameData* data = NewLiveAsset(14);
    // rowTable is the second member and timedEventTable the nineteenth, and the expected lines
    // come in that same order.
    data->rowTable = nullptr;
    data->timedEventTable = nullptr;
    Loads::stored = data;
    EXPECT_EQ(GameData::get_Instance(), data);
    EXPECT_EQ(LoggedLines(),
              (std::vector<std::string>{"The game data has no rowTable.", "The game data has no timedEventTable."}));
    // The cached asset is not checked again.
    GameData::get_Instance();
    EXPECT_EQ(LoggedLines().size(), 2u);
}

TEST_F(GameDataAccessorTest, TheAssetsFieldsAreItsMembersInTheirOrder)
{
    // The names are compared as an ordered list, so a member added, renamed or moved fails here
    // until the list is changed with it.
    std::vector<std::string> names;
    for (const corvane::Field& field : corvane::ClassOf<GameData>().GetFields())
    {
        if (!field.IsStatic() && field.declaringClass == &corvane::ClassOf<GameData>())
            names.push_back(field.name);
    }
    EXPECT_EQ(names, (std::vector<std::string>{
                         "heroTable",       "rowTable",         "bonusItemTable",     "catalogueItemTable",
                         "rewardRuleTable", "encounterTable",   "stageTable",         "catalogueLinkTable",
                         "tuningTable",     "upgradeItemTable", "statFactorTable",    "stageRangeTable",
                         "randomPickTable", "levelBonusTable",  "goalTable",          "dropTable",
                         "dropEntryTable",  "objectiveTable",   "timedEventTable",    "currencyTable",
                         "itemTable",       "zoneTable",        "taskTable",          "levelledEntryTable",
                         "boostItemTable",  "collectionTable",  "itemDefinitionTable"}));
}
}
