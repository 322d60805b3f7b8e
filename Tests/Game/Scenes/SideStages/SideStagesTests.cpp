/*
 * Enters the side stages from other stages and checks the resulting stage, the save and the popup,
 * then how the side stage model follows content changes. The tests work on the progress that the
 * slot view fixture provides as the running game. The screen loader and the content event keep
 * static state, which the teardown clears before the base fixture goes down.
 */
#include "Game/Creatures/Common/StageRef.h"
#include "Game/Scenes/Progress/StageProgressModel.h"
#include "Game/Scenes/SideStages/SideStages.h"
#include "Game/Screens/ActiveContent.h"
#include "Game/Screens/MessageScreen.h"
#include "Game/Screens/ScreenEntry.h"
#include "Game/Screens/ScreenLoader.h"
#include "Platform/Corvane/System/Action.h"
#include "Tests/Game/Creatures/Slots/SlotViewFixture.h"

#include <gtest/gtest.h>

namespace side_stage_tests
{
class SideStagesTest : public slot_view_tests::SlotViewFixture
{
protected:
    void TearDown() override
    {
        ScreenLoader::entries = nullptr;
        ScreenLoader::pendingRequests = nullptr;
        ScreenLoader::openScreens = nullptr;
        ScreenLoader::subscribed = false;
        ActiveContent::ContentChanged = nullptr;
        SlotViewFixture::TearDown();
    }
};

TEST_F(SideStagesTest, EnterLandsOnTheFirstSideStageFromAnyStageAndShowsThePopup)
{
    StageProgressModel* stages = m_Progress->get_StageProgress();
    struct EnterCase
    {
        int32_t group;
        int32_t number;
        int32_t mode;
    };
    const EnterCase cases[] = {{0, 7, 1}, {1, 3, 3}, {2, 1, 2}};
    for (const EnterCase& c : cases)
    {
        SCOPED_TRACE(std::to_string(c.group) + "/" + std::to_string(c.number));
        // The cases share one progress, and the case before left it on the first side stage. This
        // moves it to the stage the next Enter starts from.
        stages->SetStage(StageRef::New(c.group, c.number), c.mode, false);
        // Dropping the entries ensures that a popup found below was opened by this Enter and not
        // by an earlier case.
        ScreenLoader::entries = nullptr;
        // Counted after SetStage, so that only a save made by Enter can raise the number.
        const size_t saves = SavesOf(m_ProgressStore).size();
        EXPECT_TRUE(SideStages::Enter());
        EXPECT_EQ(stages->get_CurrentStage()->get_Group(), SideStages::kGroup);
        EXPECT_EQ(stages->get_CurrentStage()->get_Number(), SideStages::kFirstStage);
        EXPECT_EQ(stages->get_Mode(), c.mode) << "the mode stays";
        EXPECT_GT(SavesOf(m_ProgressStore).size(), saves) << "saved at once";
        // With false the lookup adds no entry of its own; the null result in the next test depends
        // on that.
        ScreenEntry* popup = ScreenLoader::GetEntry(corvane::String::New(MessageScreen::kSceneName), false);
        EXPECT_NE(popup, nullptr) << "the first popup was opened";
    }
}

TEST_F(SideStagesTest, WithoutARunningGameEnterDoesNothing)
{
    kestrum::test::InstalledGameData::Run(nullptr);
    EXPECT_FALSE(SideStages::Enter());
    EXPECT_EQ(ScreenLoader::GetEntry(corvane::String::New(MessageScreen::kSceneName), false), nullptr);
    // The progress becomes the running game again, so the fixture tears down in the state it was
    // set up in.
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
    model->Subscribe();
    model->Subscribe();
    // Invoked without a null check, because the model's subscription guarantees a handler. A
    // doubled one would count 2 here.
    ActiveContent::ContentChanged->Invoke();
    EXPECT_EQ(model->contentChanges, 1) << "one subscription, however often asked";
    model->Unsubscribe();
    // The event is null once its last handler is gone, which is the case if the model was the only
    // subscriber. One Unsubscribe is enough after two Subscribe calls: the count stays at 1.
    if (ActiveContent::ContentChanged != nullptr)
        ActiveContent::ContentChanged->Invoke();
    EXPECT_EQ(model->contentChanges, 1);
    model->Unsubscribe(); // balanced: nothing left to remove
}
}
