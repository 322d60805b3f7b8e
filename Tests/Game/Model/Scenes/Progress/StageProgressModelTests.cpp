/*
 * Checks the stage progress model: stage changes and their cap, saving and loading, zone and full
 * runs, reward tiers, resets and checkpoints. Tests drive m_Model through its methods or write its
 * fields directly, then read the results from the model, the store, the best times or the static
 * counters of StageProgressProbe. Time moves only when a test sets the clock or runs frames, so
 * run lengths are exact sums. Several tests load a second model from the same store, which
 * separates what was saved from what was merely in memory.
 */
#include "Tests/Game/Model/Scenes/Progress/StageProgressTest.h"

#include "Game/Base/SaveData/KeyValueStore.h"
#include "Game/Model/Creatures/Progress/PlayerProgress.h"
#include "Game/Model/GameData/GameData.h"
#include "Game/Model/Scenes/Currencies/CurrencyDefinition.h"
#include "Game/Model/Scenes/Progress/StageProgressModel.h"
#include "Game/Model/Scenes/Progress/ZoneBestTimes.h"
#include "Game/Model/Scenes/Rewards/RewardBundle.h"
#include "Game/Model/Screens/StageTable.h"
#include "Platform/Corvane/Array.h"
#include "Platform/Corvane/String.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace
{
corvane::String* StageText(const char* text)
{
    return corvane::String::New(text);
}

corvane::String* StageFieldKey(const char* field)
{
    // Builds the key from the model's own storeKey, so tests can read or damage a single stored
    // field behind the model's back.
    return KeyValueStore::RecordFieldKey(StageText(StageProgressModel::storeKey), StageText(field));
}

TEST_F(StageProgressTest, AFreshModelIsAtTheFirstStageWithNothingReached)
{
    EXPECT_EQ(m_Model->get_CurrentStage()->group, 0);
    EXPECT_EQ(m_Model->get_CurrentStage()->number, 1);
    // The highest stage starts at 0 although the current one is 1, so even reaching stage 1 can
    // count as a new highest.
    EXPECT_EQ(m_Model->get_HighestStage(), 0);
    EXPECT_EQ(m_Model->get_Mode(), 0);
    EXPECT_FALSE(m_Model->zoneRunActive);
    EXPECT_FALSE(m_Model->fullRunActive);
    EXPECT_FALSE(m_Model->get_IsAtHighest()) << "until the first stage change";
    EXPECT_EQ(StageProgressModel::GetStageCap(), 13);
    EXPECT_DOUBLE_EQ(m_Model->GetTierMultiplier(), 1.0);
}

TEST_F(StageProgressTest, StageChangesOfTheMainTrackAreCutToTheCapAndRaiseTheHighestOnce)
{
    // The last column is a running total, not a count per step. Stage 40 is cut to 13 and raises
    // the highest a second time; asking for 13 again does not. The final step is in group 1, so
    // the main track stays at 13.
    const struct
    {
        int32_t group;
        int32_t number;
        int32_t current;
        int32_t highest;
        int highestChanges;
    } steps[] = {{0, 3, 3, 3, 1}, {0, 2, 2, 3, 1}, {0, 40, 13, 13, 2}, {0, 13, 13, 13, 2}, {1, 4, 13, 13, 2}};
    for (const auto& step : steps)
    {
        SCOPED_TRACE(step.number);
        // With saveNow set, each change must write exactly once, even when neither stage number
        // moves.
        const size_t savesBefore = SavesOf(m_ProgressStore).size();
        m_Model->SetStage(StageRef::New(step.group, step.number), 2, true);
        EXPECT_EQ(m_Model->currentStage, step.current);
        EXPECT_EQ(m_Model->get_HighestStage(), step.highest);
        EXPECT_EQ(StageProgressProbe::s_HighestChanges, step.highestChanges);
        EXPECT_EQ(m_Model->get_Mode(), 2);
        EXPECT_EQ(SavesOf(m_ProgressStore).size(), savesBefore + 1);
    }
    // The stage record and the currentStage field part ways here: the record says 1/4 while the
    // field still holds 13.
    EXPECT_EQ(m_Model->get_CurrentStage()->group, 1) << "another group only replaces the stage record";
    EXPECT_EQ(m_Model->get_CurrentStage()->number, 4);
}

TEST_F(StageProgressTest, ARecordNoticeIsDueOnlyForANewHighestAfterAReset)
{
    // This raises the highest stage from 0 to 4, yet no notice is due because no reset has been
    // counted.
    m_Model->SetStage(StageRef::New(0, 4), 0, true);
    EXPECT_FALSE(m_Model->pendingRecordNotice);
    CountReset();
    m_Model->SetStage(StageRef::New(0, 5), 0, true);
    EXPECT_TRUE(m_Model->get_ShouldShowRecordNotice());
    m_Model->MarkRecordNoticeShown();
    EXPECT_FALSE(m_Model->get_ShouldShowRecordNotice());
}

TEST_F(StageProgressTest, AStageChangeWithoutSaveNowIsSavedWithinASecond)
{
    const size_t savesBefore = SavesOf(m_ProgressStore).size();
    m_Model->SetStage(StageRef::New(0, 2), 0, false);
    // Nothing is written during the call itself; the save waits for the loop.
    EXPECT_EQ(SavesOf(m_ProgressStore).size(), savesBefore);
    m_Loop->RunFrames(5);
    EXPECT_EQ(SavesOf(m_ProgressStore).size(), savesBefore + 1);
    // The fallback of 0 differs from the expected 2, so a missing field cannot pass as a saved
    // one.
    EXPECT_EQ(m_ProgressStore->Get<int32_t>(StageFieldKey("currentStage"), 0), 2);
}

TEST_F(StageProgressTest, AZoneRunCountsTheTimeAwayAndTheTimeActive)
{
    m_Model->SetStage(StageRef::New(0, 6), 0, true);
    ASSERT_TRUE(m_Model->StartZoneRun(StageRef::New(0, 6)));
    EXPECT_EQ(StageProgressProbe::s_ZoneRunStarts, 1);
    EXPECT_FALSE(m_Model->StartZoneRun(StageRef::New(0, 6))) << "one run at a time";
    // Ten seconds active, thirty away and five active again make the 45 expected below. The 30
    // away is passed to both OnPauseChanged and OnResume but must count once; counted twice, the
    // record would be 75.
    SetNow(10.0);
    m_Model->OnPauseChanged(true, 10.0);
    SetNow(40.0);
    m_Model->OnPauseChanged(false, 30.0);
    m_Model->OnResume(30.0);
    SetNow(45.0);
    // Stage 10 lies in the same zone as stage 6, where the run began, so the time is recorded
    // under Woods.
    m_Model->EndZoneRun(StageRef::New(0, 10));
    ZoneTimeRecord* record = m_Progress->get_ZoneBestTimes()->Get(ZoneId::Woods);
    ASSERT_NE(record, nullptr);
    EXPECT_FLOAT_EQ(record->get_BestTime(), 45.0f);
    EXPECT_TRUE(m_Model->get_RecordImproved());
    EXPECT_FALSE(m_Model->zoneRunActive);
    EXPECT_FALSE(m_Model->fullRunActive) << "not the last zone: the full run ends unrecorded";
    EXPECT_FLOAT_EQ(m_Model->fullRunSeconds, 0.0f);
}

TEST_F(StageProgressTest, EndingARunInAnotherZoneRecordsNothingButEndsBothRuns)
{
    ASSERT_TRUE(m_Model->StartZoneRun(StageRef::New(0, 1)));
    SetNow(20.0);
    // The run began in the zone of stage 1 and ends at stage 7, which belongs to Woods. Neither
    // zone may receive the 20 seconds.
    m_Model->EndZoneRun(StageRef::New(0, 7));
    EXPECT_EQ(m_Progress->get_ZoneBestTimes()->Get(ZoneId::Meadows), nullptr);
    EXPECT_EQ(m_Progress->get_ZoneBestTimes()->Get(ZoneId::Woods), nullptr);
    EXPECT_FLOAT_EQ(m_Model->zoneRunSeconds, 0.0f);
    EXPECT_FALSE(m_Model->fullRunActive);
    EXPECT_FALSE(m_Model->get_RecordImproved());
}

TEST_F(StageProgressTest, TheLastZoneRecordsTheFullRun)
{
    ASSERT_TRUE(m_Model->StartZoneRun(StageRef::New(0, 1)));
    SetNow(30.0);
    m_Model->EndZoneRun(StageRef::New(0, 5));
    // The earlier run ended outside the last zone, so this start has to make the full run active
    // again.
    ASSERT_TRUE(m_Model->StartZoneRun(StageRef::New(0, 11)));
    EXPECT_TRUE(m_Model->fullRunActive);
    SetNow(50.0);
    m_Model->EndZoneRun(StageRef::New(0, 12));
    // The second start was at 30, yet 50 is expected rather than 20, because the span reaches back
    // to the activation. The first run's 30 seconds are not added on top, which would make 80.
    EXPECT_FLOAT_EQ(m_Progress->get_ZoneBestTimes()->get_FullRun()->get_BestTime(), 50.0f)
        << "the game was activated at the start and never paused";
    EXPECT_FALSE(m_Model->fullRunActive);
}

TEST_F(StageProgressTest, StagesWithoutAZoneNeverStartARunAndEndOneUnrecorded)
{
    EXPECT_FALSE(m_Model->StartZoneRun(StageRef::New(1, 1)));
    EXPECT_FALSE(m_Model->zoneRunActive);
    m_Model->SetStage(StageRef::New(1, 1), 0, true);
    EXPECT_FALSE(m_Model->get_CanStartZoneRun());
    // The stage passed in decides, not the current one: the model still stands on 1/1, where
    // get_CanStartZoneRun is false, and this start succeeds.
    ASSERT_TRUE(m_Model->StartZoneRun(StageRef::New(0, 1)));
    SetNow(5.0);
    // A stage without a zone matches no run, so the run ends and its 5 seconds are dropped.
    m_Model->EndZoneRun(StageRef::New(1, 1));
    EXPECT_FALSE(m_Model->zoneRunActive);
    EXPECT_EQ(m_Progress->get_ZoneBestTimes()->Get(ZoneId::Meadows), nullptr);
}

TEST_F(StageProgressTest, BadTimeSpansAreLoggedAndNotCounted)
{
    ASSERT_TRUE(m_Model->StartZoneRun(StageRef::New(0, 1)));
    // Zero is already refused for a zone run; the full run is given a negative span. Each logs its
    // own error and leaves the seconds at 0.
    m_Model->AddZoneRunTime(0.0);
    m_Model->AddFullRunTime(-3.0);
    EXPECT_FLOAT_EQ(m_Model->zoneRunSeconds, 0.0f);
    EXPECT_FLOAT_EQ(m_Model->fullRunSeconds, 0.0f);
    EXPECT_EQ(ErrorsContaining(StageProgressModel::kNoZoneRunTime), 1);
    EXPECT_EQ(ErrorsContaining(StageProgressModel::kNegativeFullRunBefore), 1);
}

TEST_F(StageProgressTest, TiersCountTheLeadingEntriesAtLeastTheRatio)
{
    // The ratios descend, and counting stops at the first one below the submitted ratio. For 2.5
    // only 3.0 counts, giving tier 1; for 2.0 the equal entry counts too, giving 2; 4.0 is above
    // them all and gives 0.
    SetTiers({3.0, 2.0, 1.0}, {10, 20, 40});
    const struct
    {
        double ratio;
        int32_t tier;
    } cases[] = {{2.5, 1}, {2.0, 2}, {0.5, 3}, {4.0, 0}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.ratio);
        // The tier never falls within a model, so each case needs its own; otherwise the 0
        // expected for 4.0 would come out as the 3 reached before it.
        StageProgressModel* fresh = StageProgressModel::New(m_ProgressStore, true);
        fresh->Attach(m_Progress);
        EXPECT_EQ(fresh->SubmitTierRatio(c.ratio), c.tier);
    }
}

TEST_F(StageProgressTest, RaisingTheTierGrantsThePassedTiersInTheKindThreeCurrency)
{
    SetTiers({3.0, 2.0, 1.5}, {10, 20, 40});
    EXPECT_EQ(m_Model->SubmitTierRatio(2.5), 1);
    ASSERT_EQ(StageProgressProbe::s_Granted.size(), 1u);
    // Emptied so that the next check sees only what the following calls grant.
    StageProgressProbe::s_Granted.clear();
    EXPECT_EQ(m_Model->SubmitTierRatio(2.9), 1) << "the tier only rises";
    EXPECT_TRUE(StageProgressProbe::s_Granted.empty());
    // Going from tier 1 to tier 3 passes two tiers at once, and their amounts arrive summed in a
    // single bundle: 20 + 40 = 60. The 10 of the first tier was already granted and is not
    // repeated.
    EXPECT_EQ(m_Model->SubmitTierRatio(0.5), 3);
    ASSERT_EQ(StageProgressProbe::s_Granted.size(), 1u);
    RewardBundle* bundle = StageProgressProbe::s_Granted[0];
    CurrencyDefinition* currency = kestrum::test::InstalledCurrencies::Currency(kTierCurrencyId);
    ASSERT_TRUE(bundle->HasItem(currency));
    EXPECT_EQ(bundle->get_Items()->get_Item(currency), 60) << "the amounts at indices 1 and 2";
    // Tier n reads entry n - 1 of the ratios, so tier 3 gives 1.5 and tier 2 gives 2.0. Tier 0 has
    // no entry and gives 1.0, as the fresh model shows.
    EXPECT_DOUBLE_EQ(m_Model->GetTierMultiplier(), 1.5);
    m_Model->bestTier = 7;
    EXPECT_DOUBLE_EQ(m_Model->GetTierMultiplier(), 1.5) << "beyond the table: its last entry";
    m_Model->bestTier = 2;
    EXPECT_DOUBLE_EQ(m_Model->GetTierMultiplier(), 2.0);
}

TEST_F(StageProgressTest, AResetKeepsTheHighestStageAndStartsPastTheStartStat)
{
    m_Model->SetStage(StageRef::New(0, 9), 1, true);
    m_Model->seenResetCount = 2;
    m_Model->bestTier = 2;
    // The fraction is dropped before 1 is added: 5.7 gives 5 and so stage 6. Rounding to the
    // nearest number would start at 7.
    SetStat(StageProgressModel::kResetStartStat, 5.7f);
    m_Model->ResetForNewRun();
    EXPECT_EQ(m_Model->get_HighestStage(), 9);
    EXPECT_EQ(m_Model->seenResetCount, 2);
    EXPECT_EQ(m_Model->currentStage, 6);
    // The stage reached before the reset is kept here, since currentStage has already been
    // overwritten with the start stage.
    EXPECT_EQ(m_Model->lastRunStage, 9);
    EXPECT_EQ(m_Model->get_Mode(), 0);
    EXPECT_EQ(m_Model->bestTier, 0);
    EXPECT_EQ(m_Model->runSeed, 9);
    EXPECT_TRUE(m_Model->zoneRunActive) << "the run of the start stage's zone begins";
    // Stage 6 belongs to zone 1, the same zone id that the loaded run has in the next test.
    EXPECT_EQ(m_Model->runZoneId, 1);
}

TEST_F(StageProgressTest, TheRecordComesBackInANewModel)
{
    m_Model->SetStage(StageRef::New(0, 7), 2, true);
    // Stage 30 is beyond the cap of 13, and the loaded model is expected to hold 13.
    m_Model->MarkStage(30);
    ASSERT_TRUE(m_Model->StartZoneRun(StageRef::New(0, 6)));
    m_Model->bestTier = 2;
    // bestTier was written directly to the field, so an explicit save is needed to put it in the
    // store.
    m_Model->Save();
    StageProgressModel* loaded = StageProgressModel::New(m_ProgressStore, true);
    loaded->Load();
    EXPECT_EQ(loaded->currentStage, 7);
    EXPECT_EQ(loaded->get_HighestStage(), 7);
    EXPECT_TRUE(loaded->newHighestStage);
    EXPECT_EQ(loaded->get_Mode(), 2);
    EXPECT_EQ(loaded->markedStage, 13);
    EXPECT_EQ(loaded->bestTier, 2);
    EXPECT_EQ(loaded->get_CurrentStage()->number, 7);
    EXPECT_TRUE(loaded->zoneRunActive);
    EXPECT_EQ(loaded->runZoneId, 1);
}

TEST_F(StageProgressTest, DamagedStoredValuesAreRepairedOnLoad)
{
    // Stage 3 and mode 1 differ from the repaired values below, so a load that ignored the damage
    // or kept the old value would show.
    m_Model->SetStage(StageRef::New(0, 3), 1, true);
    // Each case damages one field. An unknown mode name falls back to mode 0, negative seconds
    // become 0, and stages above the cap come back as 13. A minimum createdAt is replaced by the
    // current time; comparing it exactly relies on the test clock standing still between Load and
    // the check.
    const struct
    {
        const char* field;
        std::function<void()> damage;
        std::function<void(StageProgressModel*)> check;
    } cases[] = {
        {"modeName",
         [this] { m_ProgressStore->Set<corvane::String*>(StageFieldKey("modeName"), StageText("Sideways")); },
         [](StageProgressModel* m) { EXPECT_EQ(m->get_Mode(), 0); }},
        {"createdAt",
         [this] {
             m_ProgressStore->Set<System::DateTime>(StageFieldKey("createdAt"), System::DateTime::get_MinValue());
         },
         [](StageProgressModel* m) { EXPECT_EQ(m->createdAt, System::DateTime::get_UtcNow()); }},
        {"zoneRunSeconds", [this] { m_ProgressStore->Set<float>(StageFieldKey("zoneRunSeconds"), -8.0f); },
         [](StageProgressModel* m) { EXPECT_FLOAT_EQ(m->zoneRunSeconds, 0.0f); }},
        {"fullRunSeconds", [this] { m_ProgressStore->Set<float>(StageFieldKey("fullRunSeconds"), -1.0f); },
         [](StageProgressModel* m) { EXPECT_FLOAT_EQ(m->fullRunSeconds, 0.0f); }},
        {"highestStage", [this] { m_ProgressStore->Set<int32_t>(StageFieldKey("highestStage"), 500); },
         [](StageProgressModel* m) { EXPECT_EQ(m->get_HighestStage(), 13); }},
        {"currentStage", [this] { m_ProgressStore->Set<int32_t>(StageFieldKey("currentStage"), 99); },
         [](StageProgressModel* m) { EXPECT_EQ(m->currentStage, 13); }},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.field);
        // Saving the intact model again undoes the previous case's damage, so only one field is
        // bad at a time. The damage goes to the store, never to m_Model.
        m_Model->Save();
        c.damage();
        StageProgressModel* loaded = StageProgressModel::New(m_ProgressStore, true);
        loaded->Load();
        c.check(loaded);
    }
}

TEST_F(StageProgressTest, WithoutARecordTheDefaultsStand)
{
    m_Model->SetStage(StageRef::New(0, 4), 1, true);
    m_Model->Delete();
    // Delete puts the model itself back to its defaults at once. The Load that follows finds no
    // record and must leave them as they are, with the highest stage at 0 rather than 4.
    EXPECT_EQ(m_Model->currentStage, 1);
    m_Model->Load();
    EXPECT_EQ(m_Model->currentStage, 1);
    EXPECT_EQ(m_Model->get_HighestStage(), 0);
}

TEST_F(StageProgressTest, ACheckpointStageFollowsTheHighestStageReachedInTheMainSequence)
{
    auto* checkpoints = corvane::Array<int32_t>::New(2);
    (*checkpoints)[0] = 5;
    (*checkpoints)[1] = 10;
    m_GameData->data->stageTable->firstList = checkpoints;
    // The checkpoint that counts is the first one above the highest stage: 5 while the highest is
    // 3, 10 once it is 7. With 12 reached there is none above, and the last one, 10, still counts.
    // In group 1 the match is number 2, so its numbers are not compared directly with the stages
    // in the list.
    const struct
    {
        int32_t highest;
        int32_t group;
        int32_t number;
        bool checkpoint;
    } cases[] = {
        {3, 0, 5, true},   {3, 0, 10, false}, {7, 0, 10, true}, {7, 0, 5, false},
        {12, 0, 10, true}, {7, 1, 2, true},   {7, 1, 3, false}, {7, 2, 2, false},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(std::to_string(c.highest) + " " + std::to_string(c.group) + "/" + std::to_string(c.number));
        // The highest stage only rises, so without this reset the cases expecting 7 would still
        // see the 12 before them.
        m_Model->ResetToDefault();
        m_Model->SetStage(StageRef::New(0, c.highest), 0, false);
        ASSERT_EQ(m_Model->get_HighestStage(), c.highest);
        // The stage reference receives no model, so the highest stage it compares with has to come
        // from the running game.
        EXPECT_EQ(StageRef::New(c.group, c.number)->IsCheckpointStage(), c.checkpoint);
    }
}
}
