/*
 * Reads a table of tuning rows by index and by name, takes its first growth factor and converts
 * doubles to rounded ints. Row i holds 100 + i, so a value tells which row it came from. Bad
 * accesses are checked by the name of the script exception they raise.
 */
#include "Game/Model/TapLoop/TuningTable.h"
#include "Platform/Corvane/String.h"
#include "Tests/Support/GameDataTestSupport.h"
#include "Tests/Support/LogEntryRecorder.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{
class TuningTableTest : public kestrum::test::GameDataTest
{
protected:
    void SetUp() override
    {
        GameDataTest::SetUp();
        m_Table = New<TuningTable>();
        m_Table->rows = NewRows<TuningRow>(10);
        for (int32_t i = 0; i < 10; ++i)
            (*m_Table->rows)[static_cast<size_t>(i)]->value = 100.0 + i;
    }

    TuningTable* m_Table = nullptr;
};

TEST_F(TuningTableTest, RowValuesStopAtTheLastRowWithTheIndexException)
{
    EXPECT_EQ(m_Table->GetValueAt(9), 109.0);
    // Ten rows make 9 the last valid index, so 10 is the first one outside.
    EXPECT_EQ(kestrum::test::ScriptExceptionRaisedBy([&] { m_Table->GetValueAt(10); }), "IndexOutOfRangeException");
    EXPECT_EQ(kestrum::test::ScriptExceptionRaisedBy([&] { m_Table->GetRowObject(10); }), "IndexOutOfRangeException");
    (*m_Table->rows)[3] = nullptr;
    EXPECT_EQ(kestrum::test::ScriptExceptionRaisedBy([&] { m_Table->GetValueAt(3); }), "NullReferenceException");
    // Row 2 is set and the answer is still null, so the result is not the row itself. The range is
    // checked all the same: index 10 raised above.
    EXPECT_EQ(m_Table->GetRowObject(2), nullptr);
}

TEST_F(TuningTableTest, NamesReadTheirRowAndAnUnknownNameWarnsOnceAndReadsZero)
{
    // 109 is the value of row 9, so this name stands for the last row.
    EXPECT_EQ(m_Table->GetValueByName(corvane::String::New("FirstBossCoins")), 109.0);
    kestrum::test::LogEntryRecorder log;
    // The lookup is case-sensitive: a small first letter is enough to make the name unknown. The
    // recorder starts after the successful lookup, so the single entry belongs to this call.
    EXPECT_EQ(m_Table->GetValueByName(corvane::String::New("firstBossCoins")), 0.0);
    const auto entries = log.Entries();
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0].message,
              std::string(TuningTable::kUnknownNameBefore) + "firstBossCoins" + TuningTable::kUnknownNameAfter);
    // A member whose row the table lacks is no naming error: the index exception passes on.
    EXPECT_EQ(kestrum::test::ScriptExceptionRaisedBy(
                  [&] { m_Table->GetValueByName(corvane::String::New("TapDamageGrowth")); }),
              "IndexOutOfRangeException");
}

TEST_F(TuningTableTest, FirstGrowthFactorNeedsOne)
{
    // The fixture sets no growth factors, so the array is null here. A missing array and an empty
    // one raise different exceptions.
    EXPECT_EQ(kestrum::test::ScriptExceptionRaisedBy([&] { m_Table->GetFirstGrowthFactor(); }),
              "NullReferenceException");
    m_Table->growthFactors = ArrayOf<double>({});
    EXPECT_EQ(kestrum::test::ScriptExceptionRaisedBy([&] { m_Table->GetFirstGrowthFactor(); }),
              "IndexOutOfRangeException");
    m_Table->growthFactors = ArrayOf<double>({1.5, 2.0});
    EXPECT_EQ(m_Table->GetFirstGrowthFactor(), 1.5);
}

TEST_F(TuningTableTest, NearestIntsRoundHalvesToEvenAndSaturate)
{
    EXPECT_EQ(TuningTable::ToNearestInts(nullptr), nullptr);
    // The ties go to the even neighbour: 0.5 gives 0, 1.5 gives 2 and -2.5 gives -2, while 2.6
    // simply rounds to 3. NaN becomes 0, and 1e300 and minus infinity stop at the int32 limits. A
    // plain C++ cast of those last three would be undefined behaviour.
    auto* nearest = TuningTable::ToNearestInts(ArrayOf<double>({0.5, 1.5, -2.5, 2.6, std::nan(""), 1e300, -INFINITY}));
    ASSERT_EQ(nearest->get_Length(), 7);
    const int32_t expected[] = {0, 2, -2, 3, 0, INT32_MAX, INT32_MIN};
    for (size_t i = 0; i < std::size(expected); ++i)
        EXPECT_EQ((*nearest)[i], expected[i]) << i;
}
}
