/*
 * Checks grids of numbers and flags that keep their cells in one flat sequence. The tests go from
 * coordinates to index and back, search for values, and compare bounded reads, which check x and
 * y, with plain reads, which check only the resulting flat index.
 */
#include "Game/Base/Generics/GridIndexing.h"
#include "Game/Base/SaveData/ValueGrids.h"
#include "Tests/Game/Base/SaveData/SaveDataTestSupport.h"

#include <gtest/gtest.h>

#include <string>

namespace
{
class ValueGridsTest : public savedata::test::SaveDataTest
{
};

std::string RaisedByGrid(const std::function<void()>& action)
{
    try
    {
        action();
    }
    catch (const corvane::ScriptThrow& thrown)
    {
        return thrown.GetException()->GetClass().GetName();
    }
    return "nothing";
}

TEST_F(ValueGridsTest, CellsAreAddressedRowByRow)
{
    // The index is y * width + x, so (2, 1) gives 1 * 3 + 2 = 5.
    IntGrid* grid = IntGrid::New(3, 2);
    EXPECT_EQ(grid->get_Width(), 3);
    EXPECT_EQ(grid->get_Height(), 2);
    EXPECT_EQ(grid->get_Count(), 6);
    const struct
    {
        int32_t x, y, index;
    } cells[] = {{0, 0, 0}, {2, 0, 2}, {0, 1, 3}, {2, 1, 5}};
    for (const auto& c : cells)
    {
        EXPECT_EQ(grid->IndexOf(c.x, c.y), c.index);
        grid->Set(c.x, c.y, 10 + c.index);
        EXPECT_EQ(grid->GetAt(c.index), 10 + c.index);
    }
    // The inverse answers (index / width, index mod width), in that order.
    int32_t first = -1;
    int32_t second = -1;
    grid->ToCoords(5, first, second);
    // 5 / 3 = 1 is the row and 5 mod 3 = 2 the column, so y comes out first, against the x, y
    // order that IndexOf takes.
    EXPECT_EQ(first, 1);
    EXPECT_EQ(second, 2);
    EXPECT_EQ(grid->Find(15), 5);
    EXPECT_EQ(grid->Find(99), -1);
    // Cells 0, 2, 3 and 5 were written above; 1 and 4 still hold 0, and the lower index is
    // answered.
    EXPECT_EQ(grid->Find(0), 1) << "the first untouched cell";
}

TEST_F(ValueGridsTest, TheBoundedGetAnswersTheZeroValueOutsideAndThePlainGetReadsTheFlatIndex)
{
    BoolGrid* grid = BoolGrid::New(3, 2);
    grid->Set(0, 1, true);
    const struct
    {
        int32_t x, y;
        bool inside;
    } points[] = {{-1, 0, false}, {3, 0, false}, {0, 2, false}, {0, -1, false}, {0, 0, true}, {2, 1, true}};
    for (const auto& p : points)
    {
        EXPECT_EQ(grid->IsInside(p.x, p.y), p.inside) << p.x << "," << p.y;
        if (!p.inside)
        {
            EXPECT_FALSE(grid->GetBounded(p.x, p.y));
            // True as the third argument asks for the bounded read; left out or false, it is the
            // plain one.
            EXPECT_FALSE(grid->Get(p.x, p.y, true));
        }
    }
    EXPECT_TRUE(grid->Get(3, 0)) << "(3, 0) is flat index 3, cell (0, 1)";
    EXPECT_TRUE(grid->Get(3, 0, false));
    // (0, 2) is 2 * 3 + 0 = 6, one past the last index 5, and (-1, 0) is -1.
    EXPECT_EQ(RaisedByGrid([&] { grid->Get(0, 2); }), "IndexOutOfRangeException");
    EXPECT_EQ(RaisedByGrid([&] { grid->Get(-1, 0); }), "IndexOutOfRangeException");
    EXPECT_EQ(RaisedByGrid([&] { grid->SetAt(6, true); }), "IndexOutOfRangeException");
}

TEST_F(ValueGridsTest, AGridWithoutCellsMapsIndicesToTheOrigin)
{
    IntGrid* grid = IntGrid::New(0, 4);
    EXPECT_EQ(grid->get_Count(), 0);
    int32_t first = -1;
    int32_t second = -1;
    // The inverse divides by the width, which is 0 here, so this case needs an answer of its own.
    grid->ToCoords(7, first, second);
    EXPECT_EQ(first, 0);
    EXPECT_EQ(second, 0);
    EXPECT_EQ(grid->Find(0), -1);
    EXPECT_EQ(grid->GetBounded(0, 0), 0);
    EXPECT_EQ(RaisedByGrid([] { IntGrid::New(-1, 2); }), "OverflowException");
    // 65536 * 65536 is 2^32, which would wrap to 0 in 32 bits and pass for an empty grid.
    EXPECT_EQ(RaisedByGrid([] { IntGrid::New(65536, 65536); }), "OverflowException");
}
}
