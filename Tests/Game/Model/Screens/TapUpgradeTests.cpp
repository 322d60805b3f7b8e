/*
 * Checks the tap upgrade's price, damage, promotions, buying and saving against a small set of
 * tables with round numbers. The fixture writes the tables first, then starts a progress, creates
 * the upgrade and hooks a listener on three static events; a single list of strings keeps their
 * order across events. The thresholds are cached in a static field, so it's set to null when the
 * milestones behind it change. Coins come from the progress's wallet, and the current damage stays
 * 0 until a frame update runs.
 */
#include "Game/Base/GameAssembly.h"
#include "Game/Model/Creatures/Progress/PlayerProgress.h"
#include "Game/Model/Creatures/Wallet/Wallet.h"
#include "Game/Model/Scenes/Progress/RowTable.h"
#include "Game/Model/Screens/TapUpgrade.h"
#include "Game/Model/Stats/PlayerStats.h"
#include "Game/Model/TapLoop/Currency.h"
#include "Game/Model/TapLoop/TapModel.h"
#include "Game/Model/TapLoop/TuningTable.h"
#include "Platform/Corvane/System/Action.h"
#include "Tests/Support/GameFixture.h"
#include "Tests/Support/ProgressionTestSupport.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace TapUpgradeProbe
{
class UpgradeListener : public corvane::Object
{
    CORVANE_CLASS(UpgradeListener, corvane::Object)
    static void OnLevels(int32_t levels) { s_Events.push_back("levels " + std::to_string(levels)); }
    static void OnPromoted() { s_Events.push_back("promoted"); }
    static void OnSteady() { s_Events.push_back("steady"); }
    static inline std::vector<std::string> s_Events;
};
}

CORVANE_DEFINE_CLASS(TapUpgradeProbe::UpgradeListener, GameAssembly, "Tests", "UpgradeListener", corvane::kClassPublic,
                     CORVANE_METHOD(OnLevels), CORVANE_METHOD(OnPromoted), CORVANE_METHOD(OnSteady))

namespace
{
using TapUpgradeProbe::UpgradeListener;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

// The argument count is part of the lookup: 1 for OnLevels, 0 for the two others. The found method
// is dereferenced at once, so name and count must match a registered one.
template<class Delegate>
Delegate* UpgradeHandler(const char* method, int arguments)
{
    return static_cast<Delegate*>(System::MulticastDelegate::New(
        corvane::ClassOf<Delegate>(), nullptr, *corvane::ClassOf<UpgradeListener>().FindMethod(method, arguments)));
}

// The tap row: price 10 growing by 1.5 per level, damage 4 growing by 1.1 per level; promotions at
// levels 3, 5, 8, 12 and 20; promotion steps whose factors are 1.5, 2, 1.25, 1, 3 and 2.
class TapUpgradeTest : public kestrum::test::GameFixture
{
protected:
    void SetUp() override
    {
        GameFixture::SetUp();
        UpgradeListener::s_Events.clear();
        TapUpgrade::thresholds = nullptr;
        m_Installed = std::make_unique<kestrum::test::InstalledGameData>(12, 21, 8);
        m_Installed->SetHeroRow(20, 10.0, 1.5f, 4.0, 0.0, {0, 1, 2, 3, 4, 5});
        // A step's factor is 1 plus its amount: 0.5 makes 1.5 and 0.25 makes 1.25.
        const float amounts[] = {0.5f, 1.0f, 0.25f, 0.0f, 2.0f, 1.0f};
        for (int32_t i = 0; i < 6; ++i)
            m_Installed->SetBonus(i, TapUpgrade::kPromotionStat, amounts[i]);
        m_Installed->SetBonus(3, 7, 9.0f); // a step of another stat adds nothing
        m_Installed->values->levelMilestones = corvane::Array<int32_t>::New(5);
        const int32_t levels[] = {3, 5, 8, 12, 20};
        for (size_t i = 0; i < 5; ++i)
            (*m_Installed->values->levelMilestones)[i] = levels[i];
        (*m_Installed->values->rows)[TapUpgrade::kDamageGrowthValue]->value = 1.1;
        m_Progress = PlayerProgress::New(m_WalletStore, m_ProgressStore, m_ExtraStore, m_LocalStore, false);
        kestrum::test::InstalledGameData::Run(m_Progress);
        m_Coins = m_Progress->get_Wallet()->get_Coins();
        m_Upgrade = TapUpgrade::New();
        TapUpgrade::LevelsGained = UpgradeHandler<TapLevelsGained>("OnLevels", 1);
        TapUpgrade::Promoted = UpgradeHandler<System::Action>("OnPromoted", 0);
        TapUpgrade::DamageSteady = UpgradeHandler<System::Action>("OnSteady", 0);
    }
    void TearDown() override
    {
        TapUpgrade::LevelsGained = nullptr;
        TapUpgrade::Promoted = nullptr;
        TapUpgrade::DamageSteady = nullptr;
        TapUpgrade::thresholds = nullptr;
        m_Installed.reset();
        GameFixture::TearDown();
    }

    std::unique_ptr<kestrum::test::InstalledGameData> m_Installed;
    PlayerProgress* m_Progress = nullptr;
    Currency* m_Coins = nullptr;
    TapUpgrade* m_Upgrade = nullptr;
};

TEST_F(TapUpgradeTest, AFreshUpgradeIsAtLevelOneWithTheRowsPriceAndDamage)
{
    EXPECT_EQ(m_Upgrade->get_Level(), 1);
    EXPECT_EQ(m_Upgrade->get_Tier(), 0);
    EXPECT_EQ(m_Upgrade->get_Damage(), 0.0) << "until the first frame";
    EXPECT_EQ(m_Upgrade->GetCost(), 10.0);
    EXPECT_EQ(m_Upgrade->GetDamageAt(0), 0.0);
    EXPECT_EQ(m_Upgrade->GetDamageAt(-3), 0.0);
    EXPECT_EQ(m_Upgrade->GetDamageAt(1), 6.0) << "step 0's factor counts at tier 0";
    // Level 3 has grown twice: 1.5 * 4 * 1.21 = 7.26, rounded up to 8.
    EXPECT_EQ(m_Upgrade->GetDamageAt(3), std::ceil(1.5 * 4.0 * 1.1 * 1.1));
    EXPECT_EQ(m_Upgrade->GetCost(3), 22.0) << "22.5 coins round half to even";
}

TEST_F(TapUpgradeTest, ThresholdsAndPromotionFactorsFollowTheTables)
{
    const struct
    {
        int32_t k;
        // The level of promotion k, counted from 1; below that it's 0, and past the fifth it stays
        // at 20.
        int32_t threshold;
        // The product of the factors of steps 0 to k: at k = 2, 1.5 * 2 * 1.25 = 3.75. At -1 no
        // step counts, which leaves 1.
        double multiplier;
        // The factor of step k + 1, the one the next promotion brings; past the last step it's 1.
        double stepMultiplier;
    } cases[] = {
        {-1, 0, 1.0, 1.5},   {0, 0, 1.5, 2.0},   {1, 3, 3.0, 1.25},   {2, 5, 3.75, 1.0},
        {4, 12, 11.25, 2.0}, {5, 20, 22.5, 1.0}, {99, 20, 22.5, 1.0},
    };
    for (const auto& expected : cases)
    {
        SCOPED_TRACE(expected.k);
        EXPECT_EQ(TapUpgrade::GetThreshold(expected.k), expected.threshold);
        EXPECT_DOUBLE_EQ(TapUpgrade::GetPromotionMultiplier(expected.k), expected.multiplier);
        EXPECT_DOUBLE_EQ(TapUpgrade::GetPromotionStepMultiplier(expected.k), expected.stepMultiplier);
    }
    EXPECT_EQ(m_Upgrade->get_NextThreshold(), 3);
    // Only the tier is set while the level stays 1, so the damage below shows that the factor
    // comes from the tier: 22.5 * 4 = 90.
    m_Upgrade->tier = 5;
    EXPECT_EQ(m_Upgrade->get_NextThreshold(), 0) << "no promotion left";
    EXPECT_EQ(m_Upgrade->get_PreviousThreshold(), 20);
    EXPECT_EQ(m_Upgrade->GetDamageAt(1), std::ceil(22.5 * 4.0));
}

TEST_F(TapUpgradeTest, ABuyWithExactlyThePriceLevelsUpAndAPromotionComesBeforeTheLevels)
{
    m_Coins->Add(10.0);
    EXPECT_TRUE(m_Upgrade->Buy());
    EXPECT_EQ(m_Coins->get_Amount(), 0.0);
    EXPECT_EQ(m_Upgrade->get_Level(), 2);
    EXPECT_THAT(UpgradeListener::s_Events, ElementsAre("levels 1"));
    EXPECT_FALSE(m_Upgrade->Buy()) << "15 coins are not there";
    EXPECT_EQ(m_Upgrade->get_Level(), 2);
    m_Coins->Add(15.0);
    UpgradeListener::s_Events.clear();
    // Level 3 is the first threshold, so this single level also promotes. The free levels in the
    // next test raise the same events in the other order, levels first.
    EXPECT_TRUE(m_Upgrade->Buy());
    EXPECT_EQ(m_Upgrade->get_Tier(), 1);
    EXPECT_THAT(UpgradeListener::s_Events, ElementsAre("promoted", "levels 1"));
    EXPECT_FALSE(SavesOf(m_ProgressStore).empty()) << "a paid level saves the tap model";
}

TEST_F(TapUpgradeTest, FreeLevelsGoUpToTheNextPromotionThenAllTheRestPastTheLast)
{
    // Prices 1, 2, 4 ... 2^29 are below a coin unit of 2^30: thirty free levels from level 1.
    m_Installed->SetHeroRow(20, 1.0, 2.0f, 4.0, 0.0, {0, 1, 2, 3, 4, 5});
    m_Installed->values->levelMilestones = corvane::Array<int32_t>::New(1);
    (*m_Installed->values->levelMilestones)[0] = 13;
    // The old thresholds are cached and must be dropped for the new milestone to count;
    // LoadDefinition then takes up the new price row.
    TapUpgrade::thresholds = nullptr;
    m_Upgrade->LoadDefinition();
    m_Coins->unit = std::ldexp(1.0, 30);
    // Level 30 costs 2^29 and is free; level 31 costs 2^30, a full unit, and ends the count.
    EXPECT_EQ(m_Upgrade->CountFreeLevels(1), 30);
    // The wallet is empty, yet Buy succeeds on free levels alone and stops at the promotion: 13 -
    // 1 = 12 levels.
    EXPECT_TRUE(m_Upgrade->Buy());
    EXPECT_EQ(m_Upgrade->get_Level(), 13);
    EXPECT_EQ(m_Upgrade->get_Tier(), 1);
    EXPECT_THAT(UpgradeListener::s_Events, ElementsAre("levels 12", "promoted"));
    UpgradeListener::s_Events.clear();
    // With no threshold left, the remaining levels go in one step, from 13 to 31: 18 in a single
    // event.
    m_Upgrade->ApplyFreeLevels();
    EXPECT_EQ(m_Upgrade->get_Level(), 31);
    EXPECT_EQ(m_Upgrade->get_Tier(), 1);
    EXPECT_THAT(UpgradeListener::s_Events, ElementsAre("levels 18"));
}

TEST_F(TapUpgradeTest, APriceThatNeverOutgrowsTheCoinUnitStopsTheCountAtItsBound)
{
    m_Installed->SetHeroRow(20, 1.0, 1.0f, 4.0, 0.0, {0, 1, 2, 3, 4, 5});
    m_Upgrade->LoadDefinition();
    // At growth 1 the price stays at 1, below the unit at every level, so only the scan limit ends
    // the count.
    m_Coins->unit = 1000.0;
    EXPECT_EQ(m_Upgrade->CountFreeLevels(1), TapUpgrade::kFreeLevelScanLimit);
}

TEST_F(TapUpgradeTest, DamageIsSteadyOnlyInFramesWithoutAChangeAndTheTapRateFades)
{
    PlayerStats* stats = m_Progress->get_Stats();
    m_Upgrade->UpdateDamage(stats, 1.0f / 60.0f);
    EXPECT_THAT(UpgradeListener::s_Events, IsEmpty()) << "from 0 to the damage";
    EXPECT_DOUBLE_EQ(m_Upgrade->get_Damage(), 6.0 * stats->GetStat(3) * stats->GetStat(2));
    EXPECT_DOUBLE_EQ(m_Upgrade->get_BaseStatDamage(), 6.0 * stats->GetBaseValue(3) * stats->GetBaseValue(2));
    // The same inputs as in the frame before give the same damage, which is what raises the event.
    m_Upgrade->UpdateDamage(stats, 1.0f / 60.0f);
    EXPECT_THAT(UpgradeListener::s_Events, ElementsAre("steady"));
    m_Upgrade->LevelUp();
    UpgradeListener::s_Events.clear();
    m_Upgrade->UpdateDamage(stats, 1.0f / 60.0f);
    EXPECT_THAT(UpgradeListener::s_Events, IsEmpty()) << "the frame after a level-up";

    // Starts from zero so that the rate holds only the 1.0 added next. 41 frames are about 0.683
    // s, and e^-0.683 is about 0.505, within the tolerance of 0.01 around one half.
    m_Upgrade->set_TapDamageRate(0.0);
    m_Upgrade->AddTapDamage(1.0);
    for (int frame = 0; frame < 41; ++frame) // 0.68 s
        m_Upgrade->UpdateDamage(stats, 1.0f / 60.0f);
    EXPECT_NEAR(m_Upgrade->get_TapDamageRate(), 0.5, 0.01);
}

TEST_F(TapUpgradeTest, AStoredUpgradeKeepsItsLevelAndTierAndTakesItsPriceFromTheData)
{
    m_Upgrade->level = 7;
    m_Upgrade->tier = 2;
    TapModel* tap = m_Progress->get_TapModel();
    tap->set_TapUpgrade(m_Upgrade);
    tap->Write();
    // Load builds a new upgrade object, so the level and tier found in it came through the store
    // and not from the old one.
    tap->Load();
    TapUpgrade* loaded = tap->get_TapUpgrade();
    EXPECT_NE(loaded, m_Upgrade);
    EXPECT_EQ(loaded->get_Level(), 7);
    EXPECT_EQ(loaded->get_Tier(), 2);
    EXPECT_EQ(loaded->GetCost(1), 10.0);
}
}
