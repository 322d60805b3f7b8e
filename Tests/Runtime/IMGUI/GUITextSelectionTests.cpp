// The quads that cover a text selection across the lines of its text area.

#include "Runtime/IMGUI/GUITextSelectionDrawing.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{
// The start of the selection, the area's edges and the selection's end are turned into at most
// three quads: the rest of the first line, a block of full-width lines, and the part of the last
// line before the end.
TEST(GUISelectionQuadsTest, ASelectionCoversItsLinesWithOneToThreeQuads)
{
    const Rectf area(10.0f, 20.0f, 200.0f, 100.0f);
    const float line = 12.0f;
    struct Row
    {
        const char* name;
        Vector2f first, last;
        std::vector<Rectf> quads;
    };
    // The last quad is one unit wider than the distance it spans: 80 - 30 gives 51, and 50 - 10
    // gives 41. A first line that runs on reaches the area's right edge, 10 + 200 - 30 = 180.
    const Row rows[] = {
        {"one line", {30.0f, 20.0f}, {80.0f, 20.0f}, {Rectf(30.0f, 20.0f, 51.0f, 12.0f)}},
        {"three lines",
         {30.0f, 20.0f},
         {50.0f, 44.0f},
         {Rectf(30.0f, 20.0f, 180.0f, 12.0f), Rectf(10.0f, 32.0f, 200.0f, 12.0f), Rectf(10.0f, 44.0f, 41.0f, 12.0f)}},
        // Ending at the start of a line leaves that line alone.
        {"to a line start",
         {30.0f, 20.0f},
         {10.0f, 32.0f},
         {Rectf(30.0f, 20.0f, 180.0f, 12.0f), Rectf(10.0f, 32.0f, 200.0f, 0.0f)}},
    };
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.name);
        Rectf quads[3];
        const int32_t count = GUISelectionQuads(area, row.first, row.last, line, quads);
        // Stops the row here on a wrong count, since the loop indexes the expected quads by it.
        ASSERT_EQ(count, static_cast<int32_t>(row.quads.size()));
        for (int32_t i = 0; i < count; ++i)
        {
            EXPECT_FLOAT_EQ(quads[i].x, row.quads[i].x) << i;
            EXPECT_FLOAT_EQ(quads[i].y, row.quads[i].y) << i;
            EXPECT_FLOAT_EQ(quads[i].width, row.quads[i].width) << i;
            EXPECT_FLOAT_EQ(quads[i].height, row.quads[i].height) << i;
        }
    }
}
}
