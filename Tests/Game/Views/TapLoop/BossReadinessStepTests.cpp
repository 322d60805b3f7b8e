/*
 * Checks when the boss readiness step asks to start and how it rates a boss. The step listens to
 * the static event StageRun::LastEncounterReached while it is enabled; the tests raise that event
 * themselves and count the resulting CanStart calls. The rating is checked apart from this,
 * through the static DifficultyForBoss, against rows whose limits are placed just above and just
 * below the expected ratio. Because the event is static, a subscription outlives its test unless
 * the step is destroyed, which TearDown does and verifies.
 */
#include "Game/Model/Configuration/GameConfig.h"
#include "Game/Model/Creatures/Common/StageRef.h"
#include "Game/Model/Creatures/Progress/PlayerProgress.h"
#include "Game/Model/Creatures/Progress/Progression.h"
#include "Game/Model/GameData/GameData.h"
#include "Game/Model/SceneFlow/DifficultyTable.h"
#include "Game/Model/Scenes/Progress/StageProgressModel.h"
#include "Game/Model/Screens/StageTable.h"
#include "Game/Model/Screens/StepCountsModel.h"
#include "Game/Model/Screens/TapUpgrade.h"
#include "Game/Model/Stats/PlayerStats.h"
#include "Game/Model/TapLoop/StageRun.h"
#include "Game/Model/TapLoop/TapModel.h"
#include "Game/Views/TapLoop/BossReadinessStep.h"
#include "Platform/Corvane/String.h"
#include "ScriptAPI/Objects/GameObject.h"
#include "Tests/Support/DifficultyTestSupport.h"
#include "Tests/Support/GameFixture.h"
#include "Tests/Support/ProgressionTestSupport.h"

#include <gtest/gtest.h>

#include <memory>

namespace boss_readiness_step_tests
{
using KestrumEngine::GameObject;

// The readiness step, counting the starts it asks for.
class CountingReadinessStep : public BossReadinessStep
{
    CORVANE_CLASS(CountingReadinessStep, BossReadinessStep)

public:
    // Returning false refuses the start after counting it, so a test can raise the event again and
    // again without the step ever getting under way.
    bool CanStart() override
    {
        ++starts;
        return false;
    }

    int32_t starts = 0;
};

// A running game of 40 stages whose difficulty table has one rating, with or without guidance.
class BossReadinessStepTest : public kestrum::test::GameFixture
{
protected:
    // The host is made inactive before the step is added, so the step subscribes when a test
    // activates the host and not here. That leaves a test free to change stage rows or completion
    // marks first.
    void SetUp() override
    {
        GameFixture::SetUp();
        m_Installed = std::make_unique<kestrum::test::InstalledGameData>(40);
        m_Progress = PlayerProgress::New(m_WalletStore, m_ProgressStore, m_ExtraStore, m_LocalStore, false);
        kestrum::test::InstalledGameData::Run(m_Progress);
        m_Ratings = std::make_unique<kestrum::test::InstalledDifficultyTable>();
        m_Rating = m_Ratings->AddRow(1.0f, "difficulty.one", 0.5f, 0);
        m_Host = GameObject::New(corvane::String::New("Readiness"));
        m_Host->SetActive(false);
        m_Step = m_Host->AddComponent<CountingReadinessStep>();
    }
    void TearDown() override
    {
        // Immediate destruction makes the step unsubscribe before the next line looks at the
        // event. The event is then cleared anyway, so that a failed expectation here does not
        // carry a dead listener into later tests.
        KestrumEngine::Object::DestroyImmediate(m_Host);
        EXPECT_EQ(StageRun::LastEncounterReached, nullptr) << "a destroyed step listens no more";
        StageRun::LastEncounterReached = nullptr;
        m_Ratings.reset();
        m_Progress->get_TapModel()->Release();
        kestrum::test::InstalledGameData::Run(nullptr);
        m_Installed.reset();
        GameFixture::TearDown();
    }
    // The last encounter of a run of the stage in the mode is reached.
    void ReachLastEncounter(int32_t stage, int32_t mode)
    {
        // The current stage is set along with the run's stage so that both agree, whichever of
        // them the step reads. The event is null while nobody listens, hence the check before
        // Invoke; the run itself is never begun.
        m_Progress->get_StageProgress()->currentStage = stage;
        StageRun* run = StageRun::New(StageRef::New(stage), mode);
        if (StageRun::LastEncounterReached != nullptr)
            StageRun::LastEncounterReached->Invoke(run);
    }
    // Stages count from 1 and rows from 0, so stage 37 is rows[36]. Valid stages here are 1 to 40.
    StageRow* RowOf(int32_t stage) { return (*GameData::get_Instance()->stageTable->rows)[stage - 1]; }

    std::unique_ptr<kestrum::test::InstalledGameData> m_Installed;
    PlayerProgress* m_Progress = nullptr;
    std::unique_ptr<kestrum::test::InstalledDifficultyTable> m_Ratings;
    DifficultyRow* m_Rating = nullptr;
    GameObject* m_Host = nullptr;
    CountingReadinessStep* m_Step = nullptr;
};

TEST_F(BossReadinessStepTest, OnlyAnOrdinaryRunOfABossStageFromStage36OnWithGuidanceStartsTheStep)
{
    // Makes stage 37 differ from stage 36 in having no boss, so its case below fails on the stage
    // kind and not on the stage number.
    RowOf(37)->kind = StageRow::kIrregularKind;
    m_Host->SetActive(true);
    EXPECT_EQ(m_Step->get_Kind(), StepKind::BossReadiness);
    const struct
    {
        int32_t stage;
        int32_t mode;
        int32_t guidance;
        // The rows expecting 0 each differ from the accepted {36, 1, 1} in one value, so a wrong
        // result points at one condition: stage too low, mode 2, mode 3, no boss, or no guidance.
        int32_t starts;
    } cases[] = {
        {36, 1, 1, 1}, {40, 0, 2, 1},                               // mode 0 is an ordinary run too
        {35, 1, 1, 0}, {36, 2, 1, 0}, {36, 3, 1, 0}, {37, 1, 1, 0}, // no boss on stage 37
        {36, 1, 0, 0},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "stage " << c.stage << " mode " << c.mode << " guidance " << c.guidance);
        m_Rating->guidanceCount = c.guidance;
        // The counter is reset per case, since the same step serves the whole table.
        m_Step->starts = 0;
        ReachLastEncounter(c.stage, c.mode);
        EXPECT_EQ(m_Step->starts, c.starts);
    }
}

TEST_F(BossReadinessStepTest, TheBossIsRatedByItsHealthOverItsTimeLimitAgainstThePlayersDamage)
{
    m_Progress->get_StageProgress()->currentStage = 38;
    m_Progress->get_TapModel()->get_TapUpgrade()->damage = 2.0;
    // The time limit goes through the player's stats, as 30.0 is the input and not necessarily the
    // result.
    const double seconds = m_Progress->get_Stats()->GetTimeLimit(30.0);
    const double ratio = Progression::GetEnemyHealth(38, 0, true) / seconds / 40.0;
    // The two rows can bracket the ratio only if it is positive and below the second row's limit
    // of 1e30.
    ASSERT_GT(ratio, 0.0);
    ASSERT_LT(ratio, 1e30) << seconds;
    DifficultyRow* harder = m_Ratings->AddRow(1e30f, "difficulty.two", 0.5f, 0);
    // A margin of 0.1 percent is far wider than the rounding from double to float. For a ratio of
    // 5 the limit would be 5.005, which still covers it; the 0.999 below gives 4.995, and the boss
    // moves on to the harder row.
    m_Rating->maxRatio = static_cast<float>(ratio * 1.001);
    EXPECT_EQ(BossReadinessStep::DifficultyForBoss(), m_Rating);
    m_Rating->maxRatio = static_cast<float>(ratio * 0.999);
    EXPECT_EQ(BossReadinessStep::DifficultyForBoss(), harder);
}

TEST_F(BossReadinessStepTest, AStepDoneBeforeSubscribesNothingAndOneEnabledTwiceListensOnce)
{
    m_Progress->get_StepCounts()->TryMarkCompleted(BossReadinessStep::kKind);
    m_Host->SetActive(true);
    EXPECT_EQ(StageRun::LastEncounterReached, nullptr);

    // With the completion mark gone, the host is enabled twice with a disable between. Had the
    // first subscription survived, the single event below would count 2 starts.
    m_Progress->get_StepCounts()->ResetCompleted(BossReadinessStep::kKind);
    m_Host->SetActive(false);
    m_Host->SetActive(true);
    m_Host->SetActive(false);
    m_Host->SetActive(true);
    m_Rating->guidanceCount = 1;
    ReachLastEncounter(36, 1);
    EXPECT_EQ(m_Step->starts, 1) << "one subscription";

    // The host stays active here, so it is completing, not disabling, that removes the listener.
    m_Step->Complete();
    EXPECT_EQ(StageRun::LastEncounterReached, nullptr) << "completing unsubscribes";
    EXPECT_FALSE(m_Step->subscribed);
}
}

// Counterpart of the CORVANE_CLASS line inside the class. It stands at global scope, so the class
// name carries its namespace.
CORVANE_DEFINE_CLASS(boss_readiness_step_tests::CountingReadinessStep, GameAssembly, "Tests", "CountingReadinessStep",
                     corvane::kClassPublic, CORVANE_FIELD(starts, corvane::kFieldPublic), CORVANE_METHOD(CanStart))
