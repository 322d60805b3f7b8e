/*
 * Drives the side-stage entry points against the game's static state: the running progress, the
 * view answers, the loader and the active content. The fixture swaps the request for the first
 * scene for a counter, and its teardown puts the saved answers back and empties the statics, so no
 * test sees what another left behind. Each test sets a stage or a scene context, calls into the
 * side stages and then reads the stage, the saves, the returned content or the logged errors. A
 * test that takes the running game away has to install m_Progress again before it ends.
 */
#include "Game/Model/Creatures/Common/Encounter.h"
#include "Game/Model/Creatures/Common/EncounterTable.h"
#include "Game/Model/Creatures/Common/StageRef.h"
#include "Game/Model/Creatures/Progress/Progression.h"
#include "Game/Model/Scenes/Progress/StageProgressModel.h"
#include "Game/Model/Screens/ActiveContent.h"
#include "Game/Model/Screens/SceneContext.h"
#include "Game/Model/Screens/ScreenLoader.h"
#include "Game/Model/Screens/SpecialSequencePlay.h"
#include "Game/Model/Screens/ViewRequests.h"
#include "Game/Views/Scenes/SideStages/SideStages.h"
#include "Platform/Corvane/System/Action.h"
#include "Tests/Game/Views/Creatures/Slots/SlotViewFixture.h"

#include <gtest/gtest.h>

namespace side_stage_tests
{
class SideStagesTest : public slot_view_tests::SlotViewFixture
{
protected:
    // The base runs first and the answer is replaced after it. The lambda captures nothing, so the
    // count it raises is a static, which outlives a test and has to be zeroed here.
    void SetUp() override
    {
        SlotViewFixture::SetUp();
        s_MapOpenings = 0;
        ViewRequests::answers.openFirstScene = [](SceneLoadCompleted*) { ++s_MapOpenings; };
    }
    void TearDown() override
    {
        ViewRequests::answers = m_Answers;
        ScreenLoader::entries = nullptr;
        ScreenLoader::pendingRequests = nullptr;
        ScreenLoader::openScreens = nullptr;
        ScreenLoader::subscribed = false;
        // The instance has to unsubscribe while it can still be reached; after the next line
        // nothing here refers to it.
        if (ActiveContent::instance != nullptr)
            ActiveContent::instance->Unsubscribe();
        ActiveContent::instance = nullptr;
        ActiveContent::ContentChanged = nullptr;
        SceneContext::set_Current(nullptr);
        SlotViewFixture::TearDown();
    }

    // The openings of the world map, the first main scene, that the game asked of the scene flow.
    static inline int s_MapOpenings = 0;
    // Copied when the fixture is constructed, which is before SetUp puts the counter in, so the
    // teardown restores the answers from before the test.
    const ViewAnswers m_Answers = ViewRequests::answers;
};

TEST_F(SideStagesTest, EnterLandsOnTheFirstSideStageFromAnyStageAndOpensTheMap)
{
    StageProgressModel* stages = m_Progress->get_StageProgress();
    struct EnterCase
    {
        int32_t group;
        int32_t number;
        int32_t mode;
    };
    // One start from each group, 2/1 among them, and a different mode in each row, so an Enter
    // that forced one fixed mode would fail at least two rows.
    const EnterCase cases[] = {{0, 7, 1}, {1, 3, 3}, {2, 1, 2}};
    for (const EnterCase& c : cases)
    {
        SCOPED_TRACE(std::to_string(c.group) + "/" + std::to_string(c.number));
        stages->SetStage(StageRef::New(c.group, c.number), c.mode, false);
        // Each round starts without loader entries, so it does not depend on what an earlier Enter
        // may have left there.
        ScreenLoader::entries = nullptr;
        // Read after SetStage, so that a save made by the setup is not taken for the one Enter has
        // to make.
        const size_t saves = SavesOf(m_ProgressStore).size();
        const int openings = s_MapOpenings;
        EXPECT_TRUE(SideStages::Enter());
        EXPECT_EQ(stages->get_CurrentStage()->get_Group(), SideStages::kGroup);
        EXPECT_EQ(stages->get_CurrentStage()->get_Number(), SideStages::kFirstStage);
        EXPECT_EQ(stages->get_Mode(), c.mode) << "the mode stays";
        EXPECT_GT(SavesOf(m_ProgressStore).size(), saves) << "saved at once";
        EXPECT_EQ(s_MapOpenings, openings + 1) << "the first popup, the map, was opened";
    }
}

TEST_F(SideStagesTest, WithoutARunningGameEnterDoesNothing)
{
    // Takes the running game away for the two checks; the last line gives it back so the teardown
    // finds the usual state.
    kestrum::test::InstalledGameData::Run(nullptr);
    EXPECT_FALSE(SideStages::Enter());
    EXPECT_EQ(s_MapOpenings, 0);
    kestrum::test::InstalledGameData::Run(m_Progress);
}

TEST_F(SideStagesTest, ASideStageOutsideTheBossModeHasNoContentAndTheStagesAreAvailable)
{
    EXPECT_EQ(SideStages::CreateNoContent(), nullptr);
    EXPECT_TRUE(SideStages::get_IsAvailable());
}

TEST_F(SideStagesTest, TheModelFollowsTheContentWhileSubscribedOnlyOnce)
{
    SideStageModel* model = SideStageModel::New(m_ProgressStore, true);
    // The second call must add no second handler: with two of them the one Invoke below would
    // raise contentChanges to 2.
    model->Subscribe();
    model->Subscribe();
    ActiveContent::ContentChanged->Invoke();
    EXPECT_EQ(model->contentChanges, 1) << "one subscription, however often asked";
    model->Unsubscribe();
    // Removing the last handler leaves the delegate null, so it is invoked only if some other
    // listener is still on it.
    if (ActiveContent::ContentChanged != nullptr)
        ActiveContent::ContentChanged->Invoke();
    EXPECT_EQ(model->contentChanges, 1);
    model->Unsubscribe(); // balanced: nothing left to remove
}

TEST_F(SideStagesTest, TheSecondSideStageInTheBossModeIsASpecialStepOnlyWhereTheSceneSetsOneUp)
{
    // context says whether a scene is current, sequence whether that scene carries a special
    // sequence, and played whether content is expected.
    struct SecondStageCase
    {
        const char* scene;
        bool context;
        bool sequence;
        bool played;
    };
    const SecondStageCase cases[] = {{"a special sequence", true, true, true},
                                     {"no sequence", true, false, false},
                                     {"no scene", false, false, false}};
    for (const SecondStageCase& c : cases)
    {
        SCOPED_TRACE(c.scene);
        SceneContextData* context = c.context ? SceneContextData::New() : nullptr;
        // A row with a sequence must have a context too, since this line writes into it.
        if (c.sequence)
            context->set_SpecialSequence(SceneContextData::New());
        SceneContext::set_Current(context);
        // Reads the current context set just above. Only the first row has both a scene and a
        // sequence, so it alone yields a play; the others yield null.
        StagePlay* play = SideStages::CreateSecondStageContent();
        ASSERT_EQ(play != nullptr, c.played);
        // Rows that rightly got null end here, as the checks below read the play.
        if (play == nullptr)
            continue;
        EXPECT_NE(dynamic_cast<SpecialSequencePlay*>(play), nullptr);
        EXPECT_EQ(play->Stage->get_Group(), SideStages::kGroup);
        EXPECT_EQ(play->Stage->get_Number(), SideStages::kSecondStage);
        EXPECT_EQ(play->Mode, SpecialSequencePlay::kSpecialMode);
    }
    // The factory's other modes of a side stage take the empty content.
    EXPECT_EQ(StagePlay::CreateForStage(nullptr, StageRef::New(SideStages::kGroup, SideStages::kSecondStage), 1),
              nullptr);
}

TEST_F(SideStagesTest, ContentFromADefinitionIsAnEncounterOfTheCurrentStageAndNotMadeCurrent)
{
    // Stage 7 of group 0 is where the 7 and 0 in the expected health below come from; change them
    // together.
    m_Progress->get_StageProgress()->SetStage(StageRef::New(0, 7), 1, false);
    auto* definition = static_cast<EncounterDefinition*>(corvane::NewObject(corvane::ClassOf<EncounterDefinition>()));
    definition->partCount = 1;
    definition->healthScale = 2.0;
    // Remembered so the test can show that building content leaves the active encounter as it was.
    Encounter* before = ActiveContent::get_Instance()->Query();

    Encounter* content = SideStages::CreateContent(definition);
    ASSERT_NE(content, nullptr);
    EXPECT_EQ(content->get_Definition(), definition);
    // The definition's healthScale of 2.0 doubles the health Progression gives for this stage.
    EXPECT_DOUBLE_EQ(content->get_TotalHealth(), 2.0 * Progression::GetEnemyHealth(7, 0, false));
    EXPECT_EQ(content->stageKind, ActiveContent::kDefaultMode) << "the mode without a play";
    EXPECT_FALSE(content->get_IsBoss());
    EXPECT_FALSE(content->get_Started());
    EXPECT_EQ(ActiveContent::get_Instance()->Query(), before);
    EXPECT_NE(SideStages::CreateContent(definition), content) << "a new one each time";

    // The two failures are provoked one at a time: first no definition while a game runs, then a
    // good definition without a game. Each must log its own message exactly once.
    EXPECT_EQ(SideStages::CreateContent(nullptr), nullptr);
    EXPECT_EQ(ErrorsContaining(ActiveContent::kNoDefinitionMessage), 1);
    kestrum::test::InstalledGameData::Run(nullptr);
    EXPECT_EQ(SideStages::CreateContent(definition), nullptr) << "no stage without a running game";
    EXPECT_EQ(ErrorsContaining(ActiveContent::kNoStageMessage), 1);
    kestrum::test::InstalledGameData::Run(m_Progress);
}
}
