/*
 * Checks the lookups of three scene tables: stat bonuses by level, stage ranges by stage or index,
 * and timed events by date. Tables are built in memory row by row, and the cases sit on the
 * borders, where a lookup either clamps to a row or answers null.
 */
#include "Game/Model/Scenes/Progress/RowTable.h"
#include "Game/Model/Scenes/Progress/StageRangeTable.h"
#include "Game/Model/Scenes/Progress/TimedEventTable.h"
#include "Tests/Support/GameDataTestSupport.h"

#include <gtest/gtest.h>

namespace
{
class SceneTableTest : public kestrum::test::GameDataTest
{
protected:
    // Ranges by first stage and stage count, each knowing its own index.
    StageRangeTable* NewRanges(std::initializer_list<std::pair<int32_t, int32_t>> ranges)
    {
        auto* table = New<StageRangeTable>();
        table->rows = NewRows<StageRange>(static_cast<int32_t>(ranges.size()));
        int32_t i = 0;
        for (const auto& [first, count] : ranges)
        {
            // NewRows has already put an object in each slot, so the fields can be filled in
            // directly.
            StageRange* range = (*table->rows)[static_cast<size_t>(i)];
            // The index equals the row's position, which the lookups below are compared against.
            range->index = i++;
            range->firstStage = first;
            range->stageCount = count;
        }
        return table;
    }
};

TEST_F(SceneTableTest, AStatBonusGrowsByItsIncrementPastTheFirstLevel)
{
    auto* bonus = New<StatBonusRow>();
    bonus->statId = 5;
    bonus->baseValue = 2.0f;
    bonus->increment = 0.5f;
    // Growth starts at level 2, so level 11 gives 2 + 10 * 0.5 = 7. Levels below 1 count as level
    // 1.
    const struct
    {
        int32_t level;
        float value;
    } cases[] = {{-3, 2.0f}, {0, 2.0f}, {1, 2.0f}, {2, 2.5f}, {11, 7.0f}};
    for (const auto& level : cases)
        EXPECT_FLOAT_EQ(bonus->GetValueAt(level.level), level.value) << level.level;
    // A matching stat answers the base value, another stat 0.
    EXPECT_FLOAT_EQ(bonus->GetValueForStat(5), 2.0f);
    EXPECT_FLOAT_EQ(bonus->GetValueForStat(4), 0.0f);
}

TEST_F(SceneTableTest, AStageRangeCoversItsFirstStageUpToItsCount)
{
    // The last stage is first + count - 1, so 10 with 5 stages ends at 14. A count below 1 is
    // taken as one stage.
    const struct
    {
        int32_t first;
        int32_t count;
        int32_t last;
    } cases[] = {{10, 5, 14}, {10, 1, 10}, {10, 0, 10}, {10, -4, 10}};
    for (const auto& range : cases)
    {
        SCOPED_TRACE(range.count);
        auto* row = New<StageRange>();
        row->firstStage = range.first;
        row->stageCount = range.count;
        EXPECT_EQ(row->get_LastStage(), range.last);
        EXPECT_TRUE(row->Covers(range.last));
        EXPECT_FALSE(row->Covers(range.last + 1));
        EXPECT_FALSE(row->Covers(range.first - 1));
    }
}

TEST_F(SceneTableTest, TheContainingRangeIsTheLastThatStartsAtOrBeforeTheStage)
{
    StageRangeTable* table = NewRanges({{5, 5}, {10, 10}, {20, 5}});
    // Only the starts decide: stage 1 lies before the first range and still gets row 0, and 500
    // lies past the end at 24 and gets row 2.
    const struct
    {
        int32_t stage;
        int32_t index;
    } cases[] = {{1, 0}, {5, 0}, {9, 0}, {10, 1}, {19, 1}, {20, 2}, {500, 2}};
    for (const auto& lookup : cases)
        EXPECT_EQ(table->FindContaining(lookup.stage)->index, lookup.index) << lookup.stage;
}

TEST_F(SceneTableTest, ThePreviousRangeIsNullAtTheStartAndIsLastNamesOnlyTheLastRow)
{
    StageRangeTable* table = NewRanges({{1, 5}, {6, 5}, {11, 5}});
    EXPECT_EQ(table->GetPrevious((*table->rows)[2]), (*table->rows)[1]);
    EXPECT_EQ(table->GetPrevious((*table->rows)[0]), nullptr);
    EXPECT_EQ(table->GetPreviousByIndex(1), (*table->rows)[0]);
    EXPECT_EQ(table->GetPreviousByIndex(-2), nullptr);
    EXPECT_FALSE(table->IsLast(1));
    EXPECT_TRUE(table->IsLast(2));
    // An index past the end is not the last row either.
    EXPECT_FALSE(table->IsLast(3));
}

TEST_F(SceneTableTest, TheCurrentTimedEventIsTheFirstWhoseEndIsNotBeforeNow)
{
    auto* table = New<TimedEventTable>();
    table->rows = NewRows<TimedEventRow>(3);
    // The ticks of 86,400 seconds at ten million a second.
    const int64_t day = 864000000000;
    // Rows in table order; their windows end on days 10, 20 and 15.
    const int64_t ends[] = {10 * day, 20 * day, 15 * day};
    for (int32_t i = 0; i < 3; ++i)
    {
        TimedEventRow* row = (*table->rows)[static_cast<size_t>(i)];
        row->id = i;
        row->startDate = 0;
        row->endDate = ends[i];
    }
    auto at = [](int64_t ticks) { return System::DateTime::FromTicks(ticks); };
    EXPECT_EQ(table->FindCurrent(at(5 * day)), (*table->rows)[0]);
    EXPECT_EQ(table->FindCurrent(at(10 * day)), (*table->rows)[0]);
    // The end itself still belongs to row 0; one tick later row 1 is taken, although row 2 ends
    // sooner, because table order decides.
    EXPECT_EQ(table->FindCurrent(at(10 * day + 1)), (*table->rows)[1]);
    EXPECT_EQ(table->FindCurrent(at(21 * day)), nullptr);
    // The windows are taken once: later changes to the rows do not move them.
    (*table->rows)[0]->endDate = 30 * day;
    // Read afresh, row 0 would now cover day 21; null shows that its old end on day 10 still
    // holds.
    EXPECT_EQ(table->FindCurrent(at(21 * day)), nullptr);
}
}
