#include "Game/Model/SceneFlow/ObjectiveTable.h"
#include "Tests/Support/GameDataTestSupport.h"

#include <gtest/gtest.h>

#include <map>

namespace
{
class ObjectiveTableTest : public kestrum::test::GameDataTest
{
protected:
    void SetUp() override
    {
        GameDataTest::SetUp();
        m_Table = New<ObjectiveTable>();
        m_Table->rows = NewRows<ObjectiveRow>(3);
        const int32_t keys[] = {4, 7, 4};
        for (size_t i = 0; i < 3; ++i)
        {
            (*m_Table->rows)[i]->id = static_cast<ObjectiveId>(i);
            (*m_Table->rows)[i]->groupKey = keys[i];
        }
    }
    ObjectiveTable* m_Table = nullptr;
};

TEST_F(ObjectiveTableTest, GetByIdGivesNullWithoutAWarningWhenTheTextNamesNoObjective)
{
    EXPECT_EQ(m_Table->GetById(Text("HireHero")), (*m_Table->rows)[2]);
    EXPECT_EQ(m_Table->GetById(Text("ReachStage10")), (*m_Table->rows)[1]);
    for (const char* id : {"", "hirehero", "Unknown", "1, 2, x"})
        EXPECT_EQ(m_Table->GetById(Text(id)), nullptr) << id;
    EXPECT_EQ(m_Table->GetById(nullptr), nullptr);
    EXPECT_TRUE(LoggedLines().empty());
    // A named objective past the rows goes through the index lookup, which warns.
    EXPECT_EQ(m_Table->GetById(Text("DefeatBoss")), nullptr);
    EXPECT_EQ(LoggedLines().size(), 1u);
}

TEST_F(ObjectiveTableTest, CountByKeyCountsTheRowsOfEveryGroupingKey)
{
    std::map<int32_t, int32_t> counts;
    for (auto pair : *m_Table->CountByKey())
        counts[pair.key] = pair.value;
    EXPECT_EQ(counts, (std::map<int32_t, int32_t>{{4, 2}, {7, 1}}));
    m_Table->rows = NewRows<ObjectiveRow>(0);
    EXPECT_EQ(m_Table->CountByKey()->get_Count(), 0);
}
}
