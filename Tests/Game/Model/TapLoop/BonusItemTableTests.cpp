/*
 * Checks the two lookups of BonusItemTable, by stage span and by key, on five rows built by hand.
 * Both answer lists in row order, so the tests turn a result into row ids and compare whole
 * sequences, which catches missing, extra and misplaced rows at once.
 */
#include "Game/Model/TapLoop/BonusItemTable.h"
#include "Tests/Support/GameDataTestSupport.h"

#include <gtest/gtest.h>

namespace
{
class BonusItemTableTest : public kestrum::test::GameDataTest
{
protected:
    void SetUp() override
    {
        GameDataTest::SetUp();
        // Stage, key flag, key of each row.
        const struct
        {
            int32_t stage;
            bool hasKey;
            int32_t key;
        } rows[] = {{5, true, 0}, {10, false, 7}, {12, true, 7}, {20, true, 8}, {5, true, 7}};
        m_Table = New<BonusItemTable>();
        m_Table->rows = NewRows<BonusItemRow>(static_cast<int32_t>(std::size(rows)));
        for (size_t i = 0; i < std::size(rows); ++i)
        {
            BonusItemRow* row = (*m_Table->rows)[i];
            // The id equals the row's index, so an expected list of ids is also a list of
            // positions.
            row->id = static_cast<BonusItemId>(i);
            row->stage = rows[i].stage;
            row->hasKey = rows[i].hasKey;
            row->key = rows[i].key;
        }
    }

    static std::vector<int32_t> Ids(BonusItemTable::RowList* list)
    {
        std::vector<int32_t> ids;
        for (BonusItemRow* row : *list)
            ids.push_back(static_cast<int32_t>(row->id));
        return ids;
    }

    BonusItemTable* m_Table = nullptr;
};

TEST_F(BonusItemTableTest, TheStageSpanIncludesBothEndsInRowOrder)
{
    // Row 4 has stage 5 and still comes last in 5..12, since results are not sorted by stage. A
    // span whose first stage lies above its last matches nothing.
    const struct
    {
        int32_t first;
        int32_t last;
        std::vector<int32_t> ids;
    } cases[] = {
        {5, 12, {0, 1, 2, 4}}, {10, 10, {1}}, {13, 19, {}}, {12, 5, {}}, {0, 100, {0, 1, 2, 3, 4}},
    };
    for (const auto& span : cases)
    {
        SCOPED_TRACE(::testing::Message() << span.first << ".." << span.last);
        EXPECT_EQ(Ids(m_Table->FindInStageSpan(span.first, span.last)), span.ids);
    }
}

TEST_F(BonusItemTableTest, TheKeyLookupTakesKeyedRowsWhoseKeyIsZeroOrTheOneAsked)
{
    // Row 1 also has key 7, but its flag is off, so it stays out. Row 0 has key 0 and is found for
    // each key asked, even 99, which no row carries.
    EXPECT_EQ(Ids(m_Table->FindByKey(7)), (std::vector<int32_t>{0, 2, 4}));
    EXPECT_EQ(Ids(m_Table->FindByKey(8)), (std::vector<int32_t>{0, 3}));
    EXPECT_EQ(Ids(m_Table->FindByKey(99)), (std::vector<int32_t>{0}));
    // Each call answers a list of its own.
    EXPECT_NE(m_Table->FindByKey(7), m_Table->FindByKey(7));
}
}
