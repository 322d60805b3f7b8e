/*
 * Checks a stage table against six hand-built rows and three short ascending lists. Rows of two
 * groups lie interleaved, and a stage number counts only the rows of its own group, from 1; group
 * 0 is the main sequence, which the count and the hero unlocks go by. The fixture builds a new
 * table for each test, and the tests look up stages, thresholds and unlocks in it or ask single
 * rows about their kind and prize.
 */
#include "Game/Model/Creatures/Common/StageRef.h"
#include "Game/Model/Creatures/Heroes/HeroDefinition.h"
#include "Game/Model/Screens/StageTable.h"
#include "Tests/Support/GameDataTestSupport.h"

#include "Platform/Corvane/String.h"

#include <gtest/gtest.h>

namespace
{
class StageTableTest : public kestrum::test::GameDataTest
{
protected:
    void SetUp() override
    {
        GameDataTest::SetUp();
        m_Knight = NewHero(21);
        m_Archer = NewHero(22);
        // Groups of the rows: four main-sequence stages and two of group 2, interleaved.
        const int32_t groups[] = {0, 0, 2, 0, 2, 0};
        m_Table = New<StageTable>();
        m_Table->rows = NewRows<StageRow>(static_cast<int32_t>(std::size(groups)));
        for (size_t i = 0; i < std::size(groups); ++i)
            Row(i)->group = groups[i];
        // Positions count from 0 over all groups, stages from 1 within one: row 1 is main stage 2,
        // and row 5 is main stage 4, because rows 2 and 4 belong to group 2.
        Row(1)->unlocksHero = m_Knight;
        Row(5)->unlocksHero = m_Archer;
        Row(1)->prizeKind = Row(5)->prizeKind = StageRow::kHeroPrize;
        // A hero named on a row whose prize is of another kind is no hero prize.
        Row(3)->unlocksHero = m_Archer;
        // This row is main stage 3. A lookup that matched the hero alone would answer 3 for the
        // archer instead of 4.
        Row(3)->prizeKind = 2;
        m_Table->firstList = ArrayOf<int32_t>({10, 20, 30});
        m_Table->secondList = ArrayOf<int32_t>({2, 4, 8});
        m_Table->thirdList = ArrayOf<int32_t>({5, 50});
    }

    // Heroes made here get the same native pointer, the address of a fixture field that lives as
    // long as the test; the instance ID is what differs.
    HeroDefinition* NewHero(int32_t instanceID)
    {
        auto* hero = New<HeroDefinition>();
        hero->m_InstanceID = instanceID;
        hero->m_CachedPtr = &m_NativeStandIn;
        return hero;
    }
    StageRow* Row(size_t i) { return (*m_Table->rows)[i]; }

    int m_NativeStandIn = 0;
    StageTable* m_Table = nullptr;
    HeroDefinition* m_Knight = nullptr;
    HeroDefinition* m_Archer = nullptr;
};

TEST_F(StageTableTest, TheCountIsTheMainSequencesAndGetStageClampsOnlyThere)
{
    EXPECT_EQ(m_Table->get_Count(), 4);
    const struct
    {
        int32_t group;
        int32_t number;
        int32_t row;
    } cases[] = {
        {0, 1, 0}, {0, 3, 3}, {0, 4, 5},  {0, 99, 5}, {0, 0, 0},  {0, -5, 0},
        {2, 1, 2}, {2, 2, 4}, {2, 3, -1}, {2, 0, -1}, {7, 1, -1},
    };
    // Main stage 99 clamps to the fourth stage, row 5, and -5 to the first, row 0. Group 2 has two
    // stages and no clamping, so its stage 3 is null, written as row -1.
    for (const auto& lookup : cases)
    {
        SCOPED_TRACE(::testing::Message() << "group " << lookup.group << " stage " << lookup.number);
        EXPECT_EQ(m_Table->GetStage(StageRef::New(lookup.group, lookup.number)),
                  lookup.row >= 0 ? Row(static_cast<size_t>(lookup.row)) : nullptr);
    }
}

TEST_F(StageTableTest, ThresholdsTakeTheFirstEntryAtLeastOrTheLastEntryAtMostTheValue)
{
    const struct
    {
        int32_t value;
        // True looks in the second list, false in the third.
        bool second;
        // Value 5 in 2, 4, 8 gives 8 here and 4 in the next column. Above the last entry, as with
        // 9, the last entry is the answer.
        int32_t atLeast;
        // Below the first entry the answer is 1, which is in neither list.
        int32_t atMost;
    } cases[] = {
        {1, true, 2, 1},  {2, true, 2, 2},  {5, true, 8, 4},    {9, true, 8, 8},
        {4, false, 5, 1}, {5, false, 5, 5}, {49, false, 50, 5}, {51, false, 50, 50},
    };
    for (const auto& lookup : cases)
    {
        SCOPED_TRACE(::testing::Message() << lookup.value << (lookup.second ? " second" : " third"));
        EXPECT_EQ(m_Table->GetThreshold(lookup.value, lookup.second), lookup.atLeast);
        EXPECT_EQ(m_Table->GetThresholdBelow(lookup.value, lookup.second), lookup.atMost);
    }
    const struct
    {
        int32_t value;
        // A position, not a value: 11 gives 1, for the entry 20, and 31 stays on the last
        // position, 2.
        int32_t position;
    } first[] = {{0, 0}, {10, 0}, {11, 1}, {30, 2}, {31, 2}};
    for (const auto& lookup : first)
    {
        EXPECT_EQ(m_Table->FindFirstAtLeast(lookup.value), lookup.position) << lookup.value;
        EXPECT_EQ(m_Table->GetFirstAtLeast(lookup.value), (*m_Table->firstList)[static_cast<size_t>(lookup.position)]);
    }
}

TEST_F(StageTableTest, UnlockStagesCountTheMainSequenceFromOne)
{
    EXPECT_EQ(m_Table->GetUnlockStage(m_Knight), 2);
    EXPECT_EQ(m_Table->GetUnlockStage(m_Archer), 4);
    // 0 means no unlock, which can't be mistaken for a stage because stages start at 1.
    EXPECT_EQ(m_Table->GetUnlockStage(NewHero(23)), 0);
    EXPECT_EQ(m_Table->GetUnlockStage(nullptr), 0);

    auto unlocks = [&](int32_t first, int32_t last) {
        std::vector<std::pair<HeroDefinition*, int32_t>> found;
        for (HeroUnlock* unlock : *m_Table->GetUnlocksBetween(first, last))
            found.emplace_back(unlock->hero, unlock->stage);
        return found;
    };
    using Found = std::vector<std::pair<HeroDefinition*, int32_t>>;
    EXPECT_EQ(unlocks(1, 4), (Found{{m_Knight, 2}, {m_Archer, 4}}));
    // The end clamps to stage 4. Stage 3 names the archer too, but its prize is of another kind,
    // so the archer is listed once.
    EXPECT_EQ(unlocks(3, 100), (Found{{m_Archer, 4}}));
    EXPECT_EQ(unlocks(-5, 1), Found{});
    EXPECT_EQ(unlocks(2, 1), (Found{{m_Knight, 2}})) << "an end below the start gives the start's row";
    EXPECT_EQ(unlocks(99, 1), (Found{{m_Archer, 4}})) << "both ends clamp to the last row";
}

TEST_F(StageTableTest, TheNamesOfTheShopAndHeroCodeAnswerTheSameRows)
{
    for (int32_t value : {0, 2, 5, 9, 31, 51})
    {
        SCOPED_TRACE(value);
        for (bool useA : {true, false})
        {
            EXPECT_EQ(m_Table->NextMilestone(value, useA), m_Table->GetThreshold(value, useA));
            EXPECT_EQ(m_Table->PreviousMilestone(value, useA), m_Table->GetThresholdBelow(value, useA));
        }
        EXPECT_EQ(m_Table->FindCheckpoint(value), m_Table->GetFirstAtLeast(value));
        EXPECT_EQ(m_Table->FindCheckpointIndex(value), m_Table->FindFirstAtLeast(value));
    }
    EXPECT_EQ(m_Table->FindHeroPrizeStage(m_Archer), m_Table->GetUnlockStage(m_Archer));
    EXPECT_EQ(m_Table->GetEntry(StageRef::New(2, 2)), m_Table->GetStage(StageRef::New(2, 2)));
}

TEST_F(StageTableTest, RowsTellTheirKindAndPrize)
{
    const struct
    {
        int32_t kind;
        int32_t prizeKind;
        bool flag;
        bool regular;
        bool prize;
        // Needs both the flag and a prize: the first row has only the flag, the second only the
        // prize, and neither counts.
        bool activePrize;
    } cases[] = {
        {0, 0, true, true, false, false},
        {20, 1, false, false, true, false},
        {19, 3, true, true, true, true},
    };
    for (const auto& row : cases)
    {
        SCOPED_TRACE(::testing::Message() << "kind " << row.kind << " prize " << row.prizeKind);
        StageRow* entry = New<StageRow>();
        entry->kind = row.kind;
        entry->prizeKind = row.prizeKind;
        entry->flag = row.flag;
        EXPECT_EQ(entry->IsRegular(), row.regular);
        EXPECT_EQ(entry->HasPrize(), row.prize);
        EXPECT_EQ(entry->HasActivePrize(), row.activePrize);
    }
    StageRow* unnamed = New<StageRow>();
    unnamed->nameKey = corvane::String::New("");
    EXPECT_EQ(unnamed->GetLocalizedName()->ToUtf8(), "");
}
}
