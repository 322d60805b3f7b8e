#include "Tests/Game/Views/Screens/StageWarp/StageWarpFixture.h"

#include "Game/Base/GameAssembly.h"
#include "Game/Model/Creatures/Common/StageRef.h"
#include "Game/Model/Creatures/Progress/Progression.h"
#include "Game/Model/GameData/GameData.h"
#include "Game/Model/Screens/StagePlay.h"
#include "Game/Model/Screens/StageTable.h"
#include "Game/Model/Screens/StageWarp/StageWarp.h"
#include "Game/Model/Screens/StageWarp/WarpStageChange.h"
#include "Game/Views/Screens/StageWarp/StageWarpView.h"
#include "Platform/Corvane/System/Action.h"
#include "Tests/Support/EventListeners.h"

#include <gtest/gtest.h>

#include <cmath>
#include <initializer_list>
#include <vector>

namespace stage_warp_tests
{
using kestrum::test::NoteHandler;
using WarpNotes = kestrum::test::StageWarpNotes;

class StageWarpTest : public kestrum::test::StageWarpFixture
{
protected:
    void SetUp() override
    {
        StageWarpFixture::SetUp();
        ListenToWarps();
    }
};

TEST_F(StageWarpTest, TheOfferNeedsArmedWarpsAndAGapOfTheMinimumSkip)
{
    const struct
    {
        const char* name;
        int32_t from;
        int32_t reachable;
        int32_t minimumSkip;
        int32_t margin;
        bool enabled;
        bool available;
        int32_t to;
        int32_t skipped;
        int32_t skippable;
    } rows[] = {
        {"disarmed, whatever the damage", 5, 40, 10, 2, false, false, 38, 33, 33},
        {"a gap of exactly the minimum", 5, 15, 10, 2, true, true, 13, 8, 8},
        {"a gap one short of the minimum", 5, 14, 10, 2, true, false, 14, 9, 0},
        {"a margin beyond the gap", 5, 15, 0, 20, true, true, -5, 0, 0},
        {"no margin", 5, 15, 10, 0, true, true, 15, 10, 10},
    };
    for (const auto& row : rows)
    {
        SCOPED_TRACE(row.name);
        ReachStage(row.reachable);
        SetWarpSettings(row.minimumSkip, row.margin);
        StageWarp::SetEnabled(row.enabled);
        StageWarp* warp = StageWarp::New(row.from);
        EXPECT_EQ(warp->get_Available(), row.available);
        EXPECT_EQ(warp->get_FromStage(), row.from);
        EXPECT_EQ(warp->get_ToStage(), row.to);
        EXPECT_EQ(warp->get_StagesSkipped(), row.skipped);
        EXPECT_EQ(warp->get_Reward(), nullptr);
        EXPECT_EQ(StageWarp::GetSkippableStages(row.from), row.skippable);
    }
}

TEST_F(StageWarpTest, TheRewardCountsTensBonusStepsAndTheMarkedStagesOfTheRange)
{
    const struct
    {
        const char* name;
        int32_t from;
        int32_t to;
        float stat;
        std::initializer_list<int32_t> marked;
        int32_t bonus;
        int32_t markedCount;
    } rows[] = {
        {"ten stages, neutral stat", 5, 15, 1.0f, {3, 7, 15, 20}, 2, 2},
        {"eleven stages", 5, 16, 1.0f, {}, 3, 0},
        {"one stage, one bonus step", 5, 6, 3.0f, {1, 2}, 3, 0},
        {"the last marked stage inside the range", 5, 30, 5.0f, {6, 8}, 10, 2},
        {"a stat just short of a bonus step, marked stages at both ends", 5, 25, 2.9f, {5, 25}, 3, 2},
    };
    for (const auto& row : rows)
    {
        SCOPED_TRACE(row.name);
        SetStat(StageWarp::kBonusStat, row.stat);
        SetMarkedStages(row.marked);
        StageWarp::Enable();
        StageWarp::SetRunning(true);
        StageWarp* warp = StageWarp::New(row.from);
        warp->set_ToStage(row.to);
        WarpNotes::Clear();
        warp->ComputeReward();

        StageWarpReward* reward = warp->get_Reward();
        ASSERT_NE(reward, nullptr);
        const double levelPart = std::ceil(Progression::GetLevelValue(row.to) / 10.0);
        const double bossPart = std::ceil(Progression::GetBossValue(row.to) / 10.0);
        EXPECT_EQ(reward->coins, (9.0 * levelPart + bossPart) * 3.059999942779541);
        EXPECT_EQ(reward->bonusCount, row.bonus);
        EXPECT_EQ(reward->markedStages, row.markedCount);
        EXPECT_FALSE(StageWarp::IsEnabled());
        EXPECT_FALSE(StageWarp::IsRunning());
        EXPECT_EQ(WarpNotes::s_Finished, std::vector<StageWarp*>{warp});
    }
}

TEST_F(StageWarpTest, TheNextMarkedStageIsPastEveryStageWhenNoneFollows)
{
    SetMarkedStages({3, 7});
    StageTable* table = m_Installed->data->stageTable;
    EXPECT_EQ(table->NextMarkedStage(1, false), 3);
    EXPECT_EQ(table->NextMarkedStage(7, false), 7);
    EXPECT_EQ(table->NextMarkedStage(8, false), StageTable::kNoMarkedStage);
    EXPECT_EQ(table->NextMilestone(8, false), 7) << "the milestone query keeps answering the last entry";
    EXPECT_EQ(Progression::TenthRoundedUp(41.0), 5.0);
    EXPECT_EQ(Progression::TenthRoundedUp(40.0), 4.0);
}

TEST_F(StageWarpTest, AStartWithoutACounterViewIsLoggedAndFinishesAtOnce)
{
    ASSERT_EQ(StageWarpView::get_Instance(), nullptr);
    ReachStage(20);
    SetWarpSettings(5, 2);
    StageWarp::Enable();
    StageWarp* warp = StageWarp::New(5);
    ASSERT_TRUE(warp->get_Available());
    warp->Start(nullptr, NoteHandler<System::Action>("OnDone", 0));

    EXPECT_EQ(ErrorsContaining(StageWarp::kNoViewMessage), 1);
    EXPECT_NE(warp->get_Reward(), nullptr);
    EXPECT_EQ(WarpNotes::s_Done, 1);
    EXPECT_TRUE(WarpNotes::s_Started.empty()) << "no count was started";
    EXPECT_EQ(WarpNotes::s_Finished.size(), 1u);
    EXPECT_FALSE(StageWarp::IsRunning());
    EXPECT_FALSE(StageWarp::IsEnabled());
    warp->Finish();
    EXPECT_EQ(WarpNotes::s_Done, 1) << "the done callback runs once";
}

// Notes the plays whose state changed.
std::vector<StagePlay*> s_ChangedPlays;
class WarpPlayNotes : public corvane::Object
{
    CORVANE_CLASS(WarpPlayNotes, corvane::Object)

public:
    static void OnStateChanged(StagePlay* play, int32_t) { s_ChangedPlays.push_back(play); }
};

TEST_F(StageWarpTest, TheFactoryWarpsOnlyArmedWarpModesAndTheChangeCountsItsStageOn)
{
    ReachStage(30);
    SetWarpSettings(5, 2);
    StageRef* target = StageRef::New(0, 5);
    EXPECT_EQ(WarpStageChange::ForStage(target, 1), nullptr) << "disarmed";
    StageWarp::Enable();
    EXPECT_EQ(WarpStageChange::ForStage(target, 0), nullptr) << "a mode that does not warp";
    EXPECT_EQ(dynamic_cast<WarpStageChange*>(StagePlay::CreateForStage(nullptr, target, 3)) != nullptr, true);
    WarpStageChange* change = WarpStageChange::ForStage(target, 1);
    ASSERT_NE(change, nullptr);
    EXPECT_EQ(change->Stage->get_Group(), 0);
    EXPECT_EQ(change->Stage->get_Number(), 5);
    EXPECT_EQ(change->Mode, WarpStageChange::kWarpMode);
    EXPECT_EQ(change->State, 0);
    EXPECT_EQ(change->Extra, 1);
    EXPECT_EQ(change->Tag, nullptr);
    EXPECT_TRUE(change->WantsNextPlay());
    EXPECT_TRUE(change->GetValue(false));
    EXPECT_FALSE(change->ContinuesAfterStage());

    s_ChangedPlays.clear();
    StagePlay::StateChanged = static_cast<StagePlayStateChanged*>(
        System::MulticastDelegate::New(corvane::ClassOf<StagePlayStateChanged>(), nullptr,
                                       *corvane::ClassOf<WarpPlayNotes>().FindMethod("OnStateChanged", 2)));
    change->AdvanceStage(17);
    change->AdvanceStage(42);
    EXPECT_EQ(change->Stage->get_Number(), 7) << "one stage per count, whatever the counted value";
    // No counter view: the warp finishes at once and the change completes.
    EXPECT_TRUE(change->Run());
    EXPECT_TRUE(change->Run());
    EXPECT_EQ(WarpNotes::s_Finished.size(), 1u) << "the warp runs once";
    EXPECT_EQ(s_ChangedPlays, std::vector<StagePlay*>{change});
    StagePlay::StateChanged = nullptr;
    StagePlay* next = change->CreateFollowUp();
    ASSERT_NE(next, nullptr);
    EXPECT_EQ(next->Stage->get_Number(), 28);
    EXPECT_EQ(dynamic_cast<WarpStageChange*>(next), nullptr) << "the follow-up is a plain change";
}
}

CORVANE_DEFINE_CLASS(stage_warp_tests::WarpPlayNotes, GameAssembly, "Tests", "StageWarpPlayNotes",
                     corvane::kClassPublic, CORVANE_METHOD(OnStateChanged))
