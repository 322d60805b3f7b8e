/*
 * Checks that drop entries are found by group, or by group and tier, in the order of their rows.
 */
#include "Game/Model/Creatures/Common/DropEntryTable.h"
#include "Tests/Support/GameDataTestSupport.h"

#include <gtest/gtest.h>

namespace
{
class DropEntryTableTest : public kestrum::test::GameDataTest
{
};

TEST_F(DropEntryTableTest, GroupLookupsKeepRowOrderInNewArrays)
{
    auto* table = New<DropEntryTable>();
    // Each entry's id is set to its row index, so the expected lists below are row positions:
    // group 1 is at 0, 2 and 3, and asking for tier 0 drops row 2.
    const struct
    {
        int32_t group;
        int32_t tier;
    } rows[] = {{1, 0}, {2, 0}, {1, 1}, {1, 0}, {3, 2}};
    table->rows = NewRows<DropEntry>(static_cast<int32_t>(std::size(rows)));
    for (size_t i = 0; i < std::size(rows); ++i)
    {
        (*table->rows)[i]->id = static_cast<int32_t>(i);
        (*table->rows)[i]->groupKey = rows[i].group;
        (*table->rows)[i]->tier = rows[i].tier;
    }
    // The result is dereferenced unchecked, so a lookup without a match has to return an empty
    // array, not null.
    auto ids = [](corvane::Array<DropEntry*>* entries) {
        std::vector<int32_t> found;
        for (DropEntry* entry : *entries)
            found.push_back(entry->id);
        return found;
    };
    EXPECT_EQ(ids(table->FindByGroup(1)), (std::vector<int32_t>{0, 2, 3}));
    EXPECT_EQ(ids(table->FindByGroup(4)), (std::vector<int32_t>{}));
    EXPECT_EQ(ids(table->FindByGroupAndTier(1, 0)), (std::vector<int32_t>{0, 3}));
    EXPECT_EQ(ids(table->FindByGroupAndTier(1, 2)), (std::vector<int32_t>{}));
    EXPECT_EQ(ids(table->FindByGroupAndTier(3, 2)), (std::vector<int32_t>{4}));
}
}
