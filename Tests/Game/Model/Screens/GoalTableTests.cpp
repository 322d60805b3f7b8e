/*
 * Checks that GoalTable splits its rows into an ordered sequence and the remaining goals.
 */
#include "Game/Model/Screens/GoalTable.h"
#include "Tests/Support/GameDataTestSupport.h"

#include <gtest/gtest.h>

namespace
{
class GoalTableTest : public kestrum::test::GameDataTest
{
};

// Ids equal row indexes here, so the lists show where each row went. Rows 2 and 5 both have order
// 1 and keep their row order, followed by 4 with order 2 and 0 with order 3. The others stay 1, 3
// although their order numbers are 1 and 0.
TEST_F(GoalTableTest, TheSequenceIsSortedByOrderNumberAndTheOthersKeepRowOrder)
{
    auto* table = New<GoalTable>();
    const struct
    {
        bool inSequence;
        int32_t order;
    } rows[] = {{true, 3}, {false, 1}, {true, 1}, {false, 0}, {true, 2}, {true, 1}};
    table->rows = NewRows<GoalRow>(static_cast<int32_t>(std::size(rows)));
    for (size_t i = 0; i < std::size(rows); ++i)
    {
        (*table->rows)[i]->id = static_cast<GoalId>(i);
        (*table->rows)[i]->inSequence = rows[i].inSequence;
        (*table->rows)[i]->order = rows[i].order;
    }
    auto ids = [](GoalTable::RowList* goals) {
        std::vector<int32_t> found;
        for (GoalRow* goal : *goals)
            found.push_back(static_cast<int32_t>(goal->id));
        return found;
    };
    EXPECT_EQ(ids(table->GetSequence()), (std::vector<int32_t>{2, 5, 4, 0}));
    EXPECT_EQ(ids(table->GetOthers()), (std::vector<int32_t>{1, 3}));
}
}
