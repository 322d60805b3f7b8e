/*
 * Checks when a progress reset is allowed, what it pays and what it leaves behind. The fixture
 * builds a game over edited game data, and the tests set the stage and stat 39, then ask the reset
 * model for the reward or call TryReset. Effects are read back from the reset count, the keyed
 * counts, the wallet balance and a static probe hooked to ResetDone. That delegate and the running
 * game are global, so TearDown must clear them.
 */
#include "Game/Base/GameAssembly.h"
#include "Game/Model/Creatures/Heroes/HeroRoster.h"
#include "Game/Model/Creatures/Progress/PlayerProgress.h"
#include "Game/Model/Creatures/Progress/Progression.h"
#include "Game/Model/Creatures/Wallet/Wallet.h"
#include "Game/Model/Scenes/Progress/CurrencyAccount.h"
#include "Game/Model/Scenes/Progress/ProgressResetModel.h"
#include "Game/Model/Scenes/Progress/StageProgressModel.h"
#include "Game/Model/Screens/KeyedCountsModel.h"
#include "Game/Model/Stats/PlayerStats.h"
#include "Game/Model/Stats/StatEntry.h"
#include "Game/Model/TapLoop/TapModel.h"
#include "Game/Model/TapLoop/TuningTable.h"
#include "Platform/Corvane/System/Action.h"
#include "Tests/Support/CurrencyTestSupport.h"
#include "Tests/Support/GameFixture.h"
#include "Tests/Support/ProgressionTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

namespace
{
// Counts the announcements of a paid reset.
class ResetDoneProbe : public corvane::Object
{
    CORVANE_CLASS(ResetDoneProbe, corvane::Object)
    static void OnResetDone() { ++s_Resets; }
    // Static because the handler has no instance; SetUp zeroes it, or counts would carry over
    // between tests.
    static inline int s_Resets = 0;
};

class ProgressResetModelTest : public kestrum::test::GameFixture
{
protected:
    void SetUp() override
    {
        GameFixture::SetUp();
        // The row is edited before PlayerProgress is created. Its 60 is the stage the tests expect
        // from GetRequiredStage.
        m_GameData = std::make_unique<kestrum::test::InstalledGameData>();
        (*m_GameData->values->rows)[Progression::kRepeatedGrowthStartRow]->value = 60.0;
        m_Currencies = std::make_unique<kestrum::test::InstalledCurrencies>(
            m_GameData->data, std::initializer_list<kestrum::test::CurrencyRowValues>{{101}});
        m_Progress = PlayerProgress::New(m_WalletStore, m_ProgressStore, m_ExtraStore, m_LocalStore, false);
        kestrum::test::InstalledGameData::Run(m_Progress);
        m_Model = m_Progress->get_ProgressReset();
        ResetDoneProbe::s_Resets = 0;
        // The handler is found by name and argument count, which relies on the registration at the
        // end.
        ProgressResetModel::ResetDone = static_cast<System::Action*>(
            System::MulticastDelegate::New(corvane::ClassOf<System::Action>(), nullptr,
                                           *corvane::ClassOf<ResetDoneProbe>().FindMethod("OnResetDone", 0)));
    }
    void TearDown() override
    {
        // The probe is detached first, so nothing raised during the teardown is counted. The tap
        // model and the heroes are released while the game and its data are still in place.
        ProgressResetModel::ResetDone = nullptr;
        m_Progress->get_TapModel()->Release();
        m_Progress->get_Heroes()->Release();
        kestrum::test::InstalledGameData::Run(nullptr);
        m_Currencies.reset();
        m_GameData.reset();
        GameFixture::TearDown();
    }
    // Writes the field directly, so the cap, the highest stage and the saving done by
    // StageProgressModel::SetStage do not come into play.
    void SetStage(int32_t stage) { m_Progress->get_StageProgress()->currentStage = stage; }
    void SetStat39(float value) { m_Progress->get_Stats()->SetEntry(StatEntry::New(39, value, 0.0f, true)); }
    double Balance() { return m_Progress->get_Wallet()->get_CurrencyKind1()->get_Balance(); }

    std::unique_ptr<kestrum::test::InstalledGameData> m_GameData;
    std::unique_ptr<kestrum::test::InstalledCurrencies> m_Currencies;
    PlayerProgress* m_Progress = nullptr;
    ProgressResetModel* m_Model = nullptr;
};

TEST_F(ProgressResetModelTest, TheRewardStartsAtTheRequiredStageAndGrowsWithEveryStagePastIt)
{
    struct Case
    {
        int32_t stage;
        float stat39;
        bool canReset;
        double reward;
    };
    // One step raises the reward to the power 1.005, adds 20 and rounds up: 90 becomes 112.05 and
    // so 113, then 135.70 and so 136. Rounding up must happen at every step; carrying 112.05 on
    // unrounded would end at 135.
    const double once = std::ceil(std::pow(90.0, 1.005) + 20.0);
    const double twice = std::ceil(std::pow(once, 1.005) + 20.0);
    // The stat multiplies the finished reward and is not part of the growth: stage 61 with stat 3
    // pays 3 * 113 = 339. Stage 59 pays nothing whatever the stat, and stage 60 is already
    // allowed.
    const Case cases[] = {
        {1, 1.0f, false, 0.0},  {59, 2.0f, false, 0.0},       {60, 1.0f, true, 90.0},  {60, 2.0f, true, 180.0},
        {61, 1.0f, true, once}, {61, 3.0f, true, 3.0 * once}, {62, 1.0f, true, twice},
    };
    EXPECT_EQ(ProgressResetModel::GetRequiredStage(), 60);
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "stage " << c.stage << ", stat " << c.stat39);
        SetStage(c.stage);
        SetStat39(c.stat39);
        EXPECT_EQ(m_Model->get_CanReset(), c.canReset);
        EXPECT_DOUBLE_EQ(m_Model->GetReward(), c.reward);
        EXPECT_DOUBLE_EQ(m_Model->GetRewardForStage(c.stage), c.reward);
    }
}

TEST_F(ProgressResetModelTest, AResetBelowTheRequiredStageChangesNothing)
{
    // One stage short of the 60 required, so the boundary itself is tested.
    SetStage(59);
    SetStat39(1.0f);
    EXPECT_FALSE(m_Model->TryReset());
    EXPECT_EQ(m_Model->get_ResetCount(), 0);
    EXPECT_EQ(Balance(), 0.0);
    EXPECT_EQ(ResetDoneProbe::s_Resets, 0);
}

TEST_F(ProgressResetModelTest, AResetIsCountedPaidAndAnnounced)
{
    SetStage(61);
    SetStat39(2.0f);
    // Read before the reset, so the payment is compared with what was promised at that moment: 2 *
    // 113 = 226.
    const double reward = m_Model->GetReward();
    EXPECT_TRUE(m_Model->TryReset());
    EXPECT_EQ(m_Model->get_ResetCount(), 1);
    // The reset is also counted under key 0 of the keyed counts, apart from the model's own
    // counter.
    EXPECT_EQ(m_Progress->get_KeyedCounts()->GetOrDefault(0), 1);
    EXPECT_DOUBLE_EQ(Balance(), reward);
    EXPECT_EQ(ResetDoneProbe::s_Resets, 1);
    // The stage is still 61, so a second reset is allowed at once and pays the same again, 452 in
    // all. Whoever calls TryReset has to move the stage back.
    EXPECT_TRUE(m_Model->TryReset()) << "the model itself does not move the stage back";
    EXPECT_EQ(m_Model->get_ResetCount(), 2);
    EXPECT_DOUBLE_EQ(Balance(), 2.0 * reward);
}
}

CORVANE_DEFINE_CLASS(ResetDoneProbe, GameAssembly, "Tests", "ResetDoneProbe", corvane::kClassPublic,
                     CORVANE_METHOD(OnResetDone))
