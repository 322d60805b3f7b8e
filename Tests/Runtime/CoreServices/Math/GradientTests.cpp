/*
 * Exercises gradient keys held in fixed arrays and the evaluation table built from them. The tests
 * write the public key fields directly, call BuildGradientEvaluationTable or the two repair
 * functions, and compare exact integers. Colour and alpha keys share one colour array: the colour
 * set owns the rgb of a slot and the alpha set its a, and each set has its own count and times. A
 * change to one set must therefore leave the other's part of the slot alone.
 */
#include "Runtime/CoreServices/Math/Gradient.h"
#include "Tests/Support/RuntimeTestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace kestrum::test;

namespace
{
const ColorRGBA32 kWhite(255, 255, 255, 255);

TEST(GradientTests, DefaultGradientIsTwoWhiteKeysAndItsTableTwoEntries)
{
    const Gradient gradient;
    EXPECT_EQ(gradient.m_NumColorKeys, 2);
    EXPECT_EQ(gradient.m_NumAlphaKeys, 2);
    // Slots 0 and 1 are in use; slot 2, the first one behind them, must hold zeros and not white.
    EXPECT_EQ(gradient.m_Keys[1], kWhite);
    EXPECT_EQ(gradient.m_Keys[2], ColorRGBA32(0, 0, 0, 0));
    EXPECT_EQ(gradient.m_ColorKeyTimes[1], 65535);
    EXPECT_EQ(gradient.m_AlphaKeyTimes[2], 0);

    GradientEvaluationTable table;
    BuildGradientEvaluationTable(gradient, table);
    ASSERT_EQ(table.count, 2u);
    EXPECT_EQ(table.times[0], 0u);
    EXPECT_EQ(table.times[1], 65535u);
    EXPECT_EQ(table.colors[0], kWhite);
    EXPECT_EQ(table.colors[1], kWhite);
    // An inverse span is 2^24 / span + 1 in whole numbers: 16777216 / 65535 = 256, plus 1 gives
    // 257. The first entry has no span before it and holds 0.
    EXPECT_EQ(table.inverseSpans[0], 0u);
    EXPECT_EQ(table.inverseSpans[1], 257u);
}

TEST(GradientTests, TableMergesColourAndAlphaTimesAndBlendsEachPart)
{
    struct Row
    {
        const char* what;
        std::vector<uint16_t> colorTimes;
        std::vector<uint16_t> alphaTimes;
        // The union of both sets in ascending order with each time once. A duplicate here would
        // also make the span division in the loop below divide by zero.
        std::vector<uint32_t> expectedTimes;
    };
    const Row rows[] = {
        {"coinciding sets", {0, 32768, 65535}, {0, 32768, 65535}, {0, 32768, 65535}},
        {"interleaved sets", {0, 65535}, {16384, 49152}, {0, 16384, 49152, 65535}},
        {"a repeated time within one set", {0, 100, 100, 65535}, {0, 65535}, {0, 100, 65535}},
    };
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.what);
        Gradient gradient;
        // Only counts and times vary by row; the colours keep their defaults, as this loop looks
        // at times and spans alone.
        gradient.m_NumColorKeys = static_cast<uint8_t>(row.colorTimes.size());
        gradient.m_NumAlphaKeys = static_cast<uint8_t>(row.alphaTimes.size());
        for (size_t i = 0; i < row.colorTimes.size(); ++i)
            gradient.m_ColorKeyTimes[i] = row.colorTimes[i];
        for (size_t i = 0; i < row.alphaTimes.size(); ++i)
            gradient.m_AlphaKeyTimes[i] = row.alphaTimes[i];
        GradientEvaluationTable table;
        BuildGradientEvaluationTable(gradient, table);
        // Asserted, because the loop below indexes the table by the expected length.
        ASSERT_EQ(table.count, row.expectedTimes.size());
        for (size_t j = 0; j < row.expectedTimes.size(); ++j)
        {
            EXPECT_EQ(table.times[j], row.expectedTimes[j]) << j;
            if (j > 0)
            {
                EXPECT_EQ(table.inverseSpans[j], (1u << 24) / (row.expectedTimes[j] - row.expectedTimes[j - 1]) + 1);
            }
        }
    }

    // Black to white over the colour keys; alpha from 0 to 255 over the alpha keys, which start later.
    Gradient ramp;
    ramp.m_Keys[0] = ColorRGBA32(0, 0, 0, 0);
    ramp.m_Keys[1] = ColorRGBA32(200, 100, 50, 255);
    // The first alpha key moves off 0, so the merged times become 0, 32768 and 65535.
    ramp.m_AlphaKeyTimes[0] = 32768;
    GradientEvaluationTable table;
    BuildGradientEvaluationTable(ramp, table);
    ASSERT_EQ(table.count, 3u);
    // At 32768 the colour is half-way: f = ((32768 * 65536) / 65535) >> 8 = 128.
    EXPECT_EQ(table.colors[1], ColorRGBA32(100, 50, 25, 0));
    EXPECT_EQ(table.colors[0], ColorRGBA32(0, 0, 0, 0)) << "alpha before its first key is the first key's";
    EXPECT_EQ(table.colors[2], ColorRGBA32(200, 100, 50, 255));
}

TEST(GradientTests, CountRepairsRaiseShortSetsAndClampLongOnes)
{
    Gradient gradient;
    gradient.m_Keys[0] = ColorRGBA32(10, 20, 30, 40);
    gradient.m_Keys[1] = ColorRGBA32(1, 2, 3, 4);
    gradient.m_ColorKeyTimes[0] = 500;
    // One key is too few. The repair copies the rgb of key 0 into key 1 and stretches the times to
    // 0 and 65535, so the 500 set above is lost.
    gradient.m_NumColorKeys = 1;
    gradient.FixColorKeys();
    gradient.FixAlphaKeys();
    EXPECT_EQ(gradient.m_NumColorKeys, 2);
    EXPECT_EQ(gradient.m_Keys[1], ColorRGBA32(10, 20, 30, 4)) << "the alpha keys are untouched";
    EXPECT_EQ(gradient.m_ColorKeyTimes[0], 0);
    EXPECT_EQ(gradient.m_ColorKeyTimes[1], 65535);

    // The same repair for alpha: key 1 takes the 40 of key 0.
    gradient.m_NumAlphaKeys = 0;
    gradient.m_AlphaKeyTimes[0] = 7;
    gradient.FixAlphaKeys();
    EXPECT_EQ(gradient.m_NumAlphaKeys, 2);
    EXPECT_EQ(gradient.m_Keys[1].a, 40);
    EXPECT_EQ(gradient.m_AlphaKeyTimes[0], 0);

    // The capture has to exist before the repairs run, since it counts the message they print.
    ConsoleCapture console;
    gradient.m_NumColorKeys = 200;
    gradient.m_NumAlphaKeys = 9;
    gradient.FixColorKeys();
    gradient.FixAlphaKeys();
    EXPECT_EQ(gradient.m_NumColorKeys, 8);
    EXPECT_EQ(gradient.m_NumAlphaKeys, 8);
    EXPECT_EQ(console.Count("Gradient with 200 colour keys: only the first 8 are kept"), 1);
}

TEST(GradientTests, TableOfCountsBeyondTheArraysStaysInsideThem)
{
    // Counts set in memory, not through a read: the table still reads eight keys of each at most.
    Gradient gradient;
    gradient.m_NumColorKeys = 200;
    gradient.m_NumAlphaKeys = 255;
    for (int i = 0; i < Gradient::kMaxKeys; ++i)
    {
        // The two sets interleave without a common time (0, 500, 1000, 1500 and so on), so eight
        // keys of each give exactly 16 entries.
        gradient.m_ColorKeyTimes[i] = static_cast<uint16_t>(i * 1000);
        gradient.m_AlphaKeyTimes[i] = static_cast<uint16_t>(i * 1000 + 500);
    }
    GradientEvaluationTable table;
    BuildGradientEvaluationTable(gradient, table);
    EXPECT_EQ(table.count, 16u);
}
}
