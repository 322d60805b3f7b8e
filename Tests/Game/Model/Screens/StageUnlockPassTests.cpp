/*
 * Checks the pass that gives the player the heroes promised by the stages already behind them. The
 * fixture lays hero prizes on stages 2, 3, 4 and 6 of the installed stage table, starts a progress
 * on that data and hooks a listener on the roster's unlock event. The tests then run the pass,
 * from the current stage or from a given one, and compare the recorded hero ids. Event, catalogue
 * and recorded ids are static, so the fixture resets them.
 */
#include "Game/Base/GameAssembly.h"
#include "Game/Model/Creatures/Heroes/HeroCatalog.h"
#include "Game/Model/Creatures/Heroes/HeroDefinition.h"
#include "Game/Model/Creatures/Heroes/HeroRoster.h"
#include "Game/Model/Creatures/Heroes/HeroState.h"
#include "Game/Model/Creatures/Heroes/HeroTable.h"
#include "Game/Model/Creatures/Heroes/HeroUnlockedArgs.h"
#include "Game/Model/Creatures/Progress/PlayerProgress.h"
#include "Game/Model/Creatures/Wallet/Wallet.h"
#include "Game/Model/GameData/GameData.h"
#include "Game/Model/Scenes/Progress/StageProgressModel.h"
#include "Game/Model/Screens/StageTable.h"
#include "Game/Model/Screens/StageUnlockPass.h"
#include "Game/Model/TapLoop/Currency.h"
#include "Platform/Corvane/Array.h"
#include "Platform/Corvane/String.h"
#include "ScriptAPI/Objects/ScriptableObject.h"
#include "Tests/Support/CoinTestSupport.h"
#include "Tests/Support/GameFixture.h"
#include "Tests/Support/ProgressionTestSupport.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace stage_unlock_pass_tests
{
// Notes the heroes the roster unlocks, in order.
class UnlockListener : public corvane::Object
{
    CORVANE_CLASS(UnlockListener, corvane::Object)
    static void OnUnlocked(HeroUnlockedArgs* args) { s_Unlocked.push_back(args->hero->get_Definition()->id->ToUtf8()); }
    static inline std::vector<std::string> s_Unlocked;
};
}

CORVANE_DEFINE_CLASS(stage_unlock_pass_tests::UnlockListener, GameAssembly, "Tests", "UnlockListener",
                     corvane::kClassPublic, CORVANE_METHOD(OnUnlocked))

namespace stage_unlock_pass_tests
{
using KestrumEngine::ScriptableObject;

// Twelve main stages; stage 2 gives "Brenna" and stage 4 "Corwin" as their prizes, stage 3 a hero
// row without a hero and stage 6 "Brenna" again.
class StageUnlockPassTest : public kestrum::test::GameFixture
{
protected:
    void SetUp() override
    {
        GameFixture::SetUp();
        m_Installed = std::make_unique<kestrum::test::InstalledGameData>(12, 3);
        const char* ids[] = {"Aldric", "Brenna", "Corwin"};
        m_Catalog = ScriptableObject::CreateInstance<HeroCatalog>();
        m_Catalog->definitions = corvane::Array<HeroDefinition*>::New(3);
        for (int32_t i = 0; i < 3; ++i)
        {
            // Prices are 100, 200 and 300, none of them zero, so being given a hero for free
            // differs from buying one.
            m_Installed->SetHeroRow(i, 100.0 * (i + 1), 1.25f, 10.0, 2.0, {});
            m_Heroes[i] = kestrum::test::NewHeroDefinition(ids[i]);
            (*m_Catalog->definitions)[i] = m_Heroes[i];
        }
        HeroCatalog::instance = m_Catalog;
        // Cleared together with the instance, here and in the teardown, so that no index made from
        // another test's catalogue stays behind.
        HeroCatalog::definitionIndex = nullptr;
        Prize(2, m_Heroes[1]);
        Prize(3, nullptr);
        Prize(4, m_Heroes[2]);
        Prize(6, m_Heroes[1]);
        m_CoinTypes = std::make_unique<kestrum::test::InstalledCoinTypes>(std::initializer_list<int>{0, 3, 6});
        m_Progress = PlayerProgress::New(m_WalletStore, m_ProgressStore, m_ExtraStore, m_LocalStore, false);
        kestrum::test::InstalledGameData::Run(m_Progress);
        UnlockListener::s_Unlocked.clear();
        HeroRoster::HeroUnlocked = static_cast<HeroUnlockedEvent*>(
            System::MulticastDelegate::New(corvane::ClassOf<HeroUnlockedEvent>(), nullptr,
                                           *corvane::ClassOf<UnlockListener>().FindMethod("OnUnlocked", 1)));
    }
    void TearDown() override
    {
        HeroRoster::HeroUnlocked = nullptr;
        HeroCatalog::instance = nullptr;
        HeroCatalog::definitionIndex = nullptr;
        kestrum::test::InstalledGameData::Run(nullptr);
        m_CoinTypes.reset();
        m_Installed.reset();
        GameFixture::TearDown();
    }
    // Stages count from 1 and rows from 0, so the stage must lie between 1 and 12. A null hero is
    // allowed and makes a hero prize with nobody to give.
    void Prize(int32_t stage, HeroDefinition* hero)
    {
        StageRow* row = (*m_Installed->data->stageTable->rows)[stage - 1];
        row->prizeKind = StageRow::kHeroPrize;
        row->unlocksHero = hero;
    }

    std::unique_ptr<kestrum::test::InstalledGameData> m_Installed;
    std::unique_ptr<kestrum::test::InstalledCoinTypes> m_CoinTypes;
    HeroCatalog* m_Catalog = nullptr;
    HeroDefinition* m_Heroes[3] = {};
    PlayerProgress* m_Progress = nullptr;
};

TEST_F(StageUnlockPassTest, EveryHeroPrizeOfTheStagesBehindThePlayerIsGivenOnce)
{
    // The rows share one progress and must stay in this order. At stage 2 that stage's own prize
    // isn't due yet; at 3 it is. At 5 the pass skips stage 3, which names no hero, and gives only
    // Corwin, as Brenna is owned. At 12, stage 6 offers Brenna again and nothing is unlocked.
    const struct
    {
        int32_t stage;
        std::vector<std::string> unlocked;
    } cases[] = {
        {1, {}}, {2, {}}, {3, {"Brenna"}}, {5, {"Corwin"}}, {12, {}},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE("stage " + std::to_string(c.stage));
        // Clears the ids but not the roster, so a hero unlocked in an earlier row would show up
        // here if the pass gave it twice.
        UnlockListener::s_Unlocked.clear();
        m_Progress->get_StageProgress()->currentStage = c.stage;
        StageUnlockPass::Run();
        EXPECT_EQ(UnlockListener::s_Unlocked, c.unlocked);
    }
    HeroRoster* roster = m_Progress->get_Heroes();
    EXPECT_EQ(roster->GetHero(m_Heroes[1])->get_Level(), 1);
    EXPECT_EQ(roster->GetHero(m_Heroes[2])->get_Level(), 1);
    EXPECT_FALSE(roster->IsOwned(m_Heroes[0])) << "a hero no stage gives";
}

TEST_F(StageUnlockPassTest, AHeroTheStagePassGivesCostsNoCoinsAndOneAlreadyLevelledKeepsItsLevel)
{
    HeroRoster* roster = m_Progress->get_Heroes();
    const double coins = m_Progress->get_Wallet()->get_Coins()->get_Amount();
    ASSERT_TRUE(roster->Unlock(m_Heroes[1], true));
    roster->GetHero(m_Heroes[1])->level = 7;
    UnlockListener::s_Unlocked.clear();
    // Stages 1 to 4 are covered, so both Brenna and Corwin come up, but only Corwin raises the
    // event.
    StageUnlockPass::UnlockBefore(5);
    EXPECT_EQ(UnlockListener::s_Unlocked, std::vector<std::string>{"Corwin"});
    EXPECT_EQ(roster->GetHero(m_Heroes[1])->get_Level(), 7);
    // The amount was read before both unlocks, so neither the direct one nor the pass may change
    // it.
    EXPECT_EQ(m_Progress->get_Wallet()->get_Coins()->get_Amount(), coins);
}

TEST_F(StageUnlockPassTest, WithoutAStageTableNothingIsGiven)
{
    // With the table in place, the same call would give Brenna and Corwin.
    m_Installed->data->stageTable = nullptr;
    StageUnlockPass::UnlockBefore(12);
    EXPECT_TRUE(UnlockListener::s_Unlocked.empty());
}
}
