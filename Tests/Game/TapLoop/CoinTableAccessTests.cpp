// The cached configuration and coin table over a resource load the test controls: a configuration
// stored, one destroyed since it was loaded, none at all.

#include "Game/Configuration/GameConfig.h"
#include "Game/SceneFlow/CoinTypes.h"
#include "Game/TapLoop/CoinType.h"
#include "Platform/Corvane/InternalCalls.h"
#include "Platform/Corvane/String.h"
#include "Tests/Support/GameDataTestSupport.h"

#include <gtest/gtest.h>

namespace
{
GameConfig* s_Stored = nullptr;
int s_Loads = 0;
std::string s_LastPath;

KestrumEngine::Object* CountingLoad(corvane::String* path, System::Type*)
{
    ++s_Loads;
    s_LastPath = path != nullptr ? path->ToUtf8() : "(null)";
    return s_Stored;
}

class CoinTableAccessTest : public kestrum::test::GameDataTest
{
protected:
    void SetUp() override
    {
        GameDataTest::SetUp();
        corvane::ScriptRuntimeAddInternalCall("KestrumEngine.Resources::Load(System.String,System.Type)",
                                              reinterpret_cast<const void*>(&CountingLoad));
        GameConfig::instance = nullptr;
        CoinTypes::table = nullptr;
        s_Stored = nullptr;
        s_Loads = 0;
    }
    void TearDown() override
    {
        GameConfig::instance = nullptr;
        CoinTypes::table = nullptr;
        s_Stored = nullptr;
        GameDataTest::TearDown();
    }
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
    EXPECT_EQ(s_LastPath, GameConfig::kResourcePath);
    s_Stored = Live<GameConfig>(11);
    EXPECT_EQ(GameConfig::get_Instance(), s_Stored);
    EXPECT_EQ(GameConfig::get_Instance(), s_Stored);
    EXPECT_EQ(s_Loads, 2);
    GameConfig* first = s_Stored;
    first->m_CachedPtr = nullptr;
    s_Stored = Live<GameConfig>(12);
    EXPECT_EQ(GameConfig::get_Instance(), s_Stored);
    EXPECT_EQ(s_Loads, 3);
}

TEST_F(CoinTableAccessTest, TheCoinTableIsCachedAndFetchedAgainOnceDestroyed)
{
    EXPECT_EQ(kestrum::test::ScriptExceptionRaisedBy([] { CoinTypes::get_Table(); }), "NullReferenceException");
    s_Stored = Live<GameConfig>(21);
    s_Stored->coinTypes = Live<CoinTypeTable>(22);
    CoinTypeTable* first = s_Stored->coinTypes;
    EXPECT_EQ(CoinTypes::get_Table(), first);
    s_Stored->coinTypes = Live<CoinTypeTable>(23);
    EXPECT_EQ(CoinTypes::get_Table(), first) << "cached";
    first->m_CachedPtr = nullptr;
    EXPECT_EQ(CoinTypes::get_Table(), s_Stored->coinTypes);
}
}
