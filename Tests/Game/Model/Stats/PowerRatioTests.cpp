/*
 * Checks how PlayerStats turns damage into a power ratio, first as a plain formula fed with chosen
 * numbers, then through stats backed by installed game data. The fixture puts that data in place
 * around each test, and Recompute runs before the ratio is read. Stats created without a player
 * progress must answer 0, while those of a new player must agree with the linear part of the
 * formula.
 */
#include "Game/Model/Creatures/Heroes/HeroRoster.h"
#include "Game/Model/Creatures/Progress/FeatureModel.h"
#include "Game/Model/Creatures/Progress/PlayerProgress.h"
#include "Game/Model/Creatures/Progress/Progression.h"
#include "Game/Model/Stats/PlayerStats.h"
#include "Game/Model/TapLoop/TapModel.h"
#include "Tests/Support/GameFixture.h"
#include "Tests/Support/ProgressionTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

namespace
{
TEST(PowerRatioTest, DamageBelowTheReachableStageAndTheCurveAboveIt)
{
    struct Case
    {
        double damage;
        double levelValue;
        int32_t current;
        int32_t reachable;
        double g;
        double ratio;
    };
    // The rows below the reachable stage follow 2.5 - 1.6 * sqrt(g / (gap + g)), with gap as
    // reachable minus current. For current 3, reachable 4 and g 4 that is 2.5 - 1.6 * sqrt(4 / 5),
    // about 1.07. A gap of 0 would give 0.9.
    const Case cases[] = {
        // At or past the highest stage the damage reaches: the damage over the level value, 0.9 at g times it.
        {90.0, 100.0, 5, 5, 1.0, 0.81},
        {200.0, 100.0, 5, 5, 2.0, 0.9},
        {0.0, 100.0, 5, 5, 1.0, 0.0},
        {50.0, 100.0, 9, 4, 1.0, 0.45},
        // Below it: from 0.9 one stage short of it toward 2.5 far below.
        {1.0e9, 100.0, 3, 7, 1.0, 2.5 - 1.6 / std::sqrt(5.0)},
        {1.0e9, 100.0, 3, 4, 4.0, 2.5 - 1.6 * 2.0 / std::sqrt(5.0)},
        {1.0e9, 100.0, 1, 1001, 1.0, 2.5 - 1.6 / std::sqrt(1001.0)},
        // Nothing to measure against.
        {90.0, 0.0, 5, 5, 1.0, 0.0},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.current);
        EXPECT_NEAR(PlayerStats::PowerRatioFor(c.damage, c.levelValue, c.current, c.reachable, c.g), c.ratio, 1e-5);
    }
}

class PowerRatioProgressTest : public kestrum::test::GameFixture
{
protected:
    void SetUp() override
    {
        GameFixture::SetUp();
        m_GameData = std::make_unique<kestrum::test::InstalledGameData>();
    }
    void TearDown() override
    {
        m_GameData.reset();
        GameFixture::TearDown();
    }
    std::unique_ptr<kestrum::test::InstalledGameData> m_GameData;
};

TEST_F(PowerRatioProgressTest, StatsWithoutTheProgressHaveNoPowerRatio)
{
    auto* stats = FeatureModel::Create<PlayerStats>(m_ProgressStore, false);
    stats->Recompute();
    EXPECT_EQ(stats->get_PowerRatio(), 0.0f);
}

TEST_F(PowerRatioProgressTest, ARecomputationMeasuresTheHeroAndTapDamageAgainstTheCurrentStage)
{
    PlayerProgress* progress = PlayerProgress::New(m_WalletStore, m_ProgressStore, m_ExtraStore, m_LocalStore, false);
    kestrum::test::InstalledGameData::Run(progress);
    PlayerStats* stats = progress->get_Stats();
    stats->Recompute();
    const double damage = progress->get_Heroes()->GetTotalDamage() + progress->get_TapModel()->get_Damage();
    // With less damage than stage 2 asks, stage 1 is both the current and the highest reachable
    // stage, so the linear formula below applies. More damage would move the ratio onto the curve.
    ASSERT_LT(damage, Progression::GetLevelValue(2)) << "a new player reaches no further stage";
    EXPECT_NEAR(stats->get_PowerRatio(), damage / Progression::GetLevelValue(1) * 0.9, 1e-5);
}
}
