/*
 * Pins down Grid on a small grid of strings: how coordinates map to one array stored row by row,
 * how each kind of access treats positions outside, and what Allocate leaves behind when it
 * succeeds or raises. The filled 3 × 2 grid has cells that spell their own coordinates, so a wrong
 * index shows up as a wrong text. Expected failures are compared by script exception name through
 * RaisedExceptionName.
 */
#include "Game/Base/Generics/Grid.h"
#include "Platform/Corvane/String.h"
#include "Tests/Game/Base/Generics/GenericsTestSupport.h"
#include "Tests/Support/ScriptApiTestSupport.h"

#include <gtest/gtest.h>

namespace
{
using kestrum::test::Text;
using kestrum::test::Utf8;
using TextGrid = Grid<corvane::String*>;

class GridTest : public kestrum::test::GenericsTest
{
protected:
    // A 3 × 2 grid whose cells hold "x,y".
    static TextGrid* FilledThreeByTwo()
    {
        TextGrid* grid = TextGrid::New(3, 2);
        for (int32_t y = 0; y < 2; ++y)
            for (int32_t x = 0; x < 3; ++x)
                grid->Set(x, y, Text((std::to_string(x) + "," + std::to_string(y)).c_str()));
        return grid;
    }
};

TEST_F(GridTest, CoordinatesAndIndicesConvertRowByRow)
{
    TextGrid* grid = FilledThreeByTwo();
    EXPECT_EQ(grid->get_Width(), 3);
    EXPECT_EQ(grid->get_Height(), 2);
    EXPECT_EQ(grid->get_Count(), 6);
    // The index is y * width + x, here 1 * 3 + 2 = 5.
    EXPECT_EQ(grid->IndexOf(2, 1), 5);
    int32_t first = -1;
    int32_t second = -1;
    // ToCoords gives the row first (5 / 3 = 1) and the column second (5 % 3 = 2), the reverse of
    // IndexOf's argument order. Passed straight back, they would ask for IndexOf(1, 2), which is
    // 7.
    grid->ToCoords(5, first, second);
    EXPECT_EQ(first, 1);
    EXPECT_EQ(second, 2);
    EXPECT_EQ(Utf8(grid->GetAt(5)), "2,1");
    EXPECT_EQ(Utf8(grid->GetCell(1, 1)), "1,1");
}

TEST_F(GridTest, PlainAccessChecksOnlyTheArrayAndSafeAccessTheRectangle)
{
    TextGrid* grid = FilledThreeByTwo();
    EXPECT_EQ(grid->GetOrDefault(3, 0), nullptr);
    // The third argument asks for the rectangle check, which turns a position outside into null.
    EXPECT_EQ(grid->GetCell(3, 0, true), nullptr);
    // Get checks only the computed index: (3, 0) becomes 3, the first cell of row 1. In the next
    // line (0, 2) becomes 6, past the last index 5, and raises.
    EXPECT_EQ(Utf8(grid->Get(3, 0)), "0,1"); // a neighbouring row's cell
    EXPECT_EQ(kestrum::test::RaisedExceptionName([&] { grid->Get(0, 2); }), "IndexOutOfRangeException");
    EXPECT_EQ(kestrum::test::RaisedExceptionName([&] { grid->GetAt(-1); }), "IndexOutOfRangeException");
    EXPECT_EQ(kestrum::test::RaisedExceptionName([&] { grid->SetAt(6, Text("lost")); }), "IndexOutOfRangeException");
    EXPECT_EQ(grid->Find(Text("lost")), -1);

    struct InsideCase
    {
        int32_t x, y;
        bool inside;
    };
    const InsideCase cases[] = {{-1, 0, false}, {0, -1, false}, {3, 0, false}, {0, 2, false}, {2, 1, true}};
    for (const InsideCase& c : cases)
    {
        SCOPED_TRACE(std::to_string(c.x) + "," + std::to_string(c.y));
        EXPECT_EQ(grid->IsInside(c.x, c.y), c.inside);
        // Null can stand for "outside" here only because the filled grid has no null cell.
        EXPECT_EQ(grid->GetOrDefault(c.x, c.y) != nullptr, c.inside);
    }
}

TEST_F(GridTest, FindAnswersTheFirstEqualCell)
{
    TextGrid* grid = FilledThreeByTwo();
    // The two cells have indices 1 and 3, and the lower one wins. The text searched for comes from
    // a Text call of its own, so the match is by content.
    grid->Set(1, 0, Text("twice"));
    grid->Set(0, 1, Text("twice"));
    EXPECT_EQ(grid->Find(Text("twice")), 1);
    EXPECT_EQ(grid->Find(Text("absent")), -1);
}

TEST_F(GridTest, AllocateReplacesTheCellsWithNullCells)
{
    TextGrid* grid = FilledThreeByTwo();
    // Nothing is carried over, not even the cells whose coordinates exist in both sizes.
    grid->Allocate(4, 4);
    EXPECT_EQ(grid->get_Count(), 16);
    EXPECT_EQ(grid->get_Width(), 4);
    for (int32_t i = 0; i < 16; ++i)
        EXPECT_EQ(grid->GetAt(i), nullptr);
}

TEST_F(GridTest, AGridWithoutSizeIsEmptyAndItsPlainAccessRaises)
{
    TextGrid* grid = TextGrid::New();
    EXPECT_EQ(grid->get_Count(), 0);
    EXPECT_EQ(grid->get_Width(), 0);
    EXPECT_EQ(grid->get_Height(), 0);
    EXPECT_FALSE(grid->IsInside(0, 0));
    EXPECT_EQ(grid->GetOrDefault(0, 0), nullptr);
    EXPECT_EQ(grid->Find(nullptr), -1);
    // An unsized grid has no array at all, so plain access raises a null reference and not an
    // index error.
    EXPECT_EQ(kestrum::test::RaisedExceptionName([&] { grid->Get(0, 0); }), "NullReferenceException");
}

TEST_F(GridTest, ASizeOutsideTheIntRangeRaisesOverflowAndKeepsTheOldCells)
{
    // 65536 × 65536 is 2^32 and would wrap to 0, and 65537 × 65536 would wrap to 65536. 46341 ×
    // 46341 is 2147488281, just above the int limit of 2147483647.
    struct OverflowCase
    {
        int32_t width, height;
    };
    // A negative product, and products that 32-bit arithmetic would wrap to 0 or a small count.
    const OverflowCase cases[] = {{-1, 3}, {65536, 65536}, {65537, 65536}, {46341, 46341}};
    for (const OverflowCase& c : cases)
    {
        SCOPED_TRACE(std::to_string(c.width) + " x " + std::to_string(c.height));
        // Each case needs a new grid, because a refused Allocate still changes the width.
        TextGrid* grid = FilledThreeByTwo();
        EXPECT_EQ(kestrum::test::RaisedExceptionName([&] { grid->Allocate(c.width, c.height); }), "OverflowException");
        // The count follows the cells that exist and not width times height, so it stays 6 after
        // the failure.
        EXPECT_EQ(grid->get_Count(), 6);
        EXPECT_EQ(Utf8(grid->GetAt(5)), "2,1");
        EXPECT_EQ(grid->get_Width(), c.width); // the size is set before the array is made
    }
}
}
