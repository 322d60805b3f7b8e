/*
 * Checks how StageProgressModel starts a new run, draws the run's reward variant from its seed,
 * and how PlayerProgress refreshes and reports the highest stage. Each test writes its input into
 * the game data, stats or progress objects that the fixture built, calls the method under test and
 * reads back zone records, log entries or reported scores. The log, the random generator and the
 * Game Center state are shared and outlive a single call. The tests therefore compare counts
 * before and after, reseed by hand, or reset the state at both ends.
 */
#include "Tests/Game/Model/Scenes/Progress/StageProgressTest.h"

#include "Game/Model/Configuration/GameConfig.h"
#include "Game/Model/Creatures/Common/DropEntryTable.h"
#include "Game/Model/Creatures/Common/DropTable.h"
#include "Game/Model/Creatures/Progress/PlayerProgress.h"
#include "Game/Model/Creatures/Rewards/RewardItem.h"
#include "Game/Model/Creatures/Rewards/Rewards.h"
#include "Game/Model/GameData/GameData.h"
#include "Game/Model/PlatformServices/GameCenterService.h"
#include "Game/Model/Scenes/Progress/StageProgressModel.h"
#include "Game/Model/Scenes/Progress/ZoneBestTimes.h"
#include "Game/Model/Stats/PlayerStats.h"
#include "Game/Model/TapLoop/LevelledEntriesModel.h"
#include "Game/Model/TapLoop/LevelledEntry.h"
#include "Platform/Corvane/Array.h"
#include "Platform/Corvane/String.h"
#include "Platform/GameKit/GameKitStandIn.h"
#include "ScriptAPI/Services/Random.h"
#include "Tests/Support/CoinTestSupport.h"
#include "Tests/Support/GameCenterTestSupport.h"

#include <gtest/gtest.h>

#include <memory>
#include <set>

namespace stage_progress_reset_tests
{
// A zone completed in 30 s, with its mark.
ZoneTimeRecord* RecordWithHighest(int32_t highest)
{
    ZoneTimeRecord* record = ZoneTimeRecord::New();
    record->bestTime = 30.0f;
    record->highest = highest;
    return record;
}

// Drops 0..count-1; the last one picks among `entries` coin entries of one tier, all alike likely.
void InstallDrops(GameData* data, int32_t count, int32_t entries)
{
    // Only the last row shares its key with the entries. With three rows, rows 0 and 1 get key 0,
    // which no entry has, and row 2 gets 5.
    constexpr int32_t kGroup = 5;
    auto* drops = static_cast<DropTable*>(corvane::NewObject(corvane::ClassOf<DropTable>()));
    drops->rows = corvane::Array<DropTableRow*>::New(count);
    for (int32_t i = 0; i < count; ++i)
    {
        auto* row = static_cast<DropTableRow*>(corvane::NewObject(corvane::ClassOf<DropTableRow>()));
        row->groupKey = i == count - 1 ? kGroup : 0;
        // One weight means one tier, so the choice among the entries is all that can vary.
        row->tierWeights = corvane::Array<float>::New(1);
        (*row->tierWeights)[0] = 1.0f;
        (*drops->rows)[static_cast<size_t>(i)] = row;
    }
    auto* table = static_cast<DropEntryTable*>(corvane::NewObject(corvane::ClassOf<DropEntryTable>()));
    table->rows = corvane::Array<DropEntry*>::New(entries);
    for (int32_t i = 0; i < entries; ++i)
    {
        auto* entry = static_cast<DropEntry*>(corvane::NewObject(corvane::ClassOf<DropEntry>()));
        // Ids run from 0 to entries - 1, which keeps them apart from the -1 that PickedId gives
        // for no pick.
        entry->id = i;
        entry->groupKey = kGroup;
        entry->kind = DropEntry::kStageCoins;
        entry->weight = 1.0f;
        (*table->rows)[static_cast<size_t>(i)] = entry;
    }
    data->dropTable = drops;
    data->dropEntryTable = table;
}

// Folds a missing item and a missing definition into -1, so picks compare as plain numbers without
// a null check in the tests.
int32_t PickedId(StageProgressModel* model)
{
    RewardItem* item = model->PickRunVariant();
    return item != nullptr && item->definition != nullptr ? item->definition->id : -1;
}

TEST_F(StageProgressTest, TheEquippedZoneSkipEntryRaisesTheMarksOfTheZonesBelowTheStart)
{
    m_Model->SetStage(StageRef::New(0, 12), 1, true);
    LevelledEntriesModel* entries = m_Progress->get_LevelledEntries();
    // The cases below remove and add entries in this map, so it has to exist before the loop.
    if (entries->entries == nullptr)
        entries->entries = LevelledEntriesModel::EntryMap::New();
    ZoneBestTimes* bestTimes = m_Progress->get_ZoneBestTimes();
    // Worked through for the first case: Meadows holds 6 and the entry is at level 4, so it stays
    // 6, while Woods goes from 2 to 4. Both zones are noted in the log, the unchanged one too,
    // hence two notes. A level of 0, a missing entry or a start with no zone below it leaves marks
    // and log alone.
    const struct
    {
        const char* name;
        float startStat;
        bool hasEntry;
        int32_t level;
        bool woodsRecorded;
        int32_t meadowsMark;
        int32_t woodsMark;
        int notes;
    } cases[] = {
        // The start is stage 11, in the third zone: both zones below it are raised, never lowered.
        {"equipped at level 4", 10.0f, true, 4, true, 6, 4, 2},
        {"a zone without a record gets one", 10.0f, true, 5, false, 6, 5, 2},
        {"taken but not levelled", 10.0f, true, 0, true, 6, 2, 0},
        {"no such entry", 10.0f, false, 4, true, 6, 2, 0},
        {"a start in the first zone", 0.0f, true, 9, true, 6, 2, 0},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        // Both records are set anew for each case, since the reset before may have raised them: a
        // Woods mark left at 4 would hide whether the next case raises it.
        bestTimes->Set(ZoneId::Meadows, RecordWithHighest(6));
        if (c.woodsRecorded)
            bestTimes->Set(ZoneId::Woods, RecordWithHighest(2));
        else
            bestTimes->Clear(ZoneId::Woods);
        // Removed first, so that the case without an entry doesn't find the one added by the case
        // before.
        entries->entries->Remove(StageProgressModel::kZoneSkipPerkEntry);
        if (c.hasEntry)
        {
            auto* perk = static_cast<LevelledEntry*>(corvane::NewObject(corvane::ClassOf<LevelledEntry>()));
            perk->id = StageProgressModel::kZoneSkipPerkEntry;
            perk->level = c.level;
            entries->entries->set_Item(perk->id, perk);
        }
        SetStat(StageProgressModel::kResetStartStat, c.startStat);
        // The log keeps the notes of earlier cases, so each case counts only what its own reset
        // adds.
        const int notesBefore = EntriesContaining(StageProgressModel::kZoneSkipNoteStart);
        m_Model->ResetForNewRun();
        EXPECT_EQ(bestTimes->Get(ZoneId::Meadows)->highest, c.meadowsMark);
        ZoneTimeRecord* woods = bestTimes->Get(ZoneId::Woods);
        // The second case cleared this record, so the reset must have created it; the lines below
        // dereference it.
        ASSERT_NE(woods, nullptr);
        EXPECT_EQ(woods->highest, c.woodsMark);
        EXPECT_EQ(woods->get_HasBestTime(), c.woodsRecorded) << "a new record has no best time";
        EXPECT_EQ(bestTimes->Get(ZoneId::Hills), nullptr) << "the start's own zone is not marked";
        EXPECT_EQ(EntriesContaining(StageProgressModel::kZoneSkipNoteStart) - notesBefore, c.notes);
        EXPECT_TRUE(m_Model->zoneRunActive) << "the start's zone run begins in every case";
        // Cleared by hand so that the next case shows its own reset setting it again.
        m_Model->zoneRunActive = false;
    }
    // Of the cases at level 4 only the first has both an entry and zones below the start; the
    // second case writes its note with level 5.
    EXPECT_EQ(EntriesContaining("Zone skip: zone Woods marked at level 4 by the equipped entry"), 1);
}

TEST_F(StageProgressTest, TheRunVariantIsTheSeededPickOfItsDropUntilTheSeedChanges)
{
    // One row more than the index makes the run variant's drop the last row, the one with the six
    // entries.
    InstallDrops(m_GameData->data, StageProgressModel::kRunVariantDrop + 1, 6);
    m_Model->runSeed = 9;
    const int32_t first = PickedId(m_Model);
    // A failed pick must stop the test here, because -1 would equal -1 in the comparisons below.
    ASSERT_GE(first, 0);
    // These draws move the shared generator on, so an equal pick afterwards shows that its state
    // doesn't matter.
    KestrumEngine::Random::get_value();
    KestrumEngine::Random::get_value();
    EXPECT_EQ(PickedId(m_Model), first) << "other draws between two calls change nothing";
    // Seeding by hand and rolling the same drop must give the same id; another draw between the
    // two would shift the result.
    KestrumEngine::Random::set_seed(9);
    EXPECT_EQ(Rewards::RollLoot(StageProgressModel::kRunVariantDrop), first) << "the pick follows the run seed";
    // Holds the distinct ids of 24 seeds. Two different ones are enough, so the test doesn't
    // depend on how the six entries are spread.
    std::set<int32_t> picks;
    for (int32_t seed = 1; seed <= 24; ++seed)
    {
        m_Model->runSeed = seed;
        picks.insert(PickedId(m_Model));
    }
    EXPECT_GT(picks.size(), 1u) << "other seeds pick other variants";
    EXPECT_EQ(picks.count(-1), 0u);
}

TEST_F(StageProgressTest, WithoutTheRunVariantDropNothingIsPicked)
{
    // Only rows 0 to 2 exist, so the run variant's drop has no row: the pick gives null and logs
    // it once.
    InstallDrops(m_GameData->data, 3, 2);
    EXPECT_EQ(m_Model->PickRunVariant(), nullptr);
    EXPECT_EQ(EntriesContaining("No drop "), 1);
}

TEST_F(StageProgressTest, RefreshingAfterASignInRecomputesTheStatsAndReportsTheHighestStageOnce)
{
    kestrum::test::InstalledCoinTypes config({0});
    config.config->gameplaySettings = KestrumEngine::ScriptableObject::CreateInstance<GameplaySettings>();
    config.config->gameplaySettings->leaderboardId = corvane::String::New("stages");
    // The Game Center state is shared between tests, so it is reset before the first case and
    // again at the end.
    kestrum::test::ResetGameCenter();
    m_Model->SetStage(StageRef::New(0, 7), 1, true);
    SetStat(8, 3.0f);
    // The order matters: the player stays signed in once the second case has begun, and the number
    // of reports is a running total, 0 and then 1.
    const struct
    {
        const char* name;
        bool signedIn;
        int32_t reports;
    } cases[] = {{"signed out", false, 0}, {"signed in", true, 1}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        if (c.signedIn)
            kestrum::test::SignInGameCenterPlayer("local-1");
        m_Progress->RefreshAndReport();
        EXPECT_DOUBLE_EQ(m_Progress->get_Stats()->get_Stat8BaseSnapshot(), 3.0) << "the stats were recomputed";
        // The scores are counted only after outstanding answers are in, so a late report can't
        // slip past the signed-out case.
        gamekit::GameKitStandIn::Get().WaitForAnswers();
        // A wrong count ends the test, as the first score is read after the loop.
        ASSERT_EQ(gamekit::GameKitStandIn::Get().ReportedScores().size(), static_cast<size_t>(c.reports));
    }
    const gamekit::Score score = gamekit::GameKitStandIn::Get().ReportedScores()[0];
    EXPECT_EQ(score.value, 7);
    EXPECT_EQ(score.leaderboardIdentifier, "stages");
    kestrum::test::ResetGameCenter();
}
}
