// The kit's on-screen log in the player (Samples/UI/kit-debug.json): a probe logs 25 lines when it
// starts, so the overlay labels the last 21 ("Step 5" to "Step 24" and a line of values) down the
// left edge. A tap on a plain target makes it the hovered object, but lines present hide the hover
// label; a tap on "Clear" empties the log, and the overlay then shows the hovered button's path,
// which the scene's event camera switched on through its raycast debugging.

#include "Tests/Support/GoldenImage.h"
#include "Tests/Support/TemporaryFolder.h"
#include "Tests/Tools/GameRuns.h"
#include "Tests/Tools/ProgramRuns.h"
#include "Tests/Tools/SampleRuns.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace kit_debug_scene
{
using kestrum::test::GoldenRule;
using kestrum::test::ProgramRun;
using kestrum::test::RGBA8Image;
using kestrum::test::TemporaryFolder;
using kestrum::test::game_runs::PixelOf;

constexpr char kTapOnTarget[] = "touch-down 1 812 604\nrefresh 2\ntouch-up 1 812 604\nrefresh 10\n";
constexpr char kTapOnClear[] = "touch-down 1 812 384\nrefresh 2\ntouch-up 1 812 384\nrefresh 10\n";

// Pixels of the rows that differ from the clear colour in the left third of the screen, where the
// overlay's lines are: some for a row band a label covers, none for an empty one.
int LabelPixelsIn(const RGBA8Image& frame, int32_t top, int32_t bottom)
{
    const std::vector<int> clear = PixelOf(frame, 400, 700);
    int count = 0;
    for (int32_t y = top; y < bottom; ++y)
        for (int32_t x = 0; x < 340; ++x)
            count += PixelOf(frame, x, y) != clear ? 1 : 0;
    return count;
}

TEST(KitDebugScene, TheLastTwentyOneLinesHideTheHoverPathUntilTheLogIsCleared)
{
    TemporaryFolder folder;
    const std::string data = kestrum::test::sample_runs::BuildSample(folder, "UI/kit-debug.json");
    const struct
    {
        const char* name;
        std::string events;
        bool cleared;
    } cases[] = {
        {"lines", std::string("refresh 10\n") + kTapOnTarget, false},
        {"hover", std::string("refresh 10\n") + kTapOnTarget + kTapOnClear, true},
    };
    const bool drawn = kestrum::test::game_runs::CheckCaseFrames(
        folder, data, "kit-debug", cases, 40,
        [](const auto& c, const std::string& name, const ProgramRun& run, const RGBA8Image& frame) {
            for (const char* unwanted : {"rror", "xception"})
                EXPECT_EQ(run.output.find(unwanted), std::string::npos) << unwanted << "\n" << run.output;
            EXPECT_EQ(kestrum::test::CountOccurrences(run.output, "KitDebugProbe: cleared"), c.cleared ? 1u : 0u)
                << run.output;
            // Lines are 26 pixels apart from the top: the 21st is the last one drawn.
            EXPECT_GT(LabelPixelsIn(frame, 0, 24), 0) << "the first row holds a line or the hover path";
            EXPECT_EQ(LabelPixelsIn(frame, 520, 546) > 0, !c.cleared) << "the 21st line";
            EXPECT_EQ(LabelPixelsIn(frame, 546, 572), 0) << "no 22nd line";
            EXPECT_EQ(LabelPixelsIn(frame, 26, 520) > 0, !c.cleared) << "nothing below the hover path";
            EXPECT_TRUE(MatchesGolden(frame, std::string(KESTRUM_PLAYER_GOLDEN_DIR) + name + ".png", name,
                                      GoldenRule::kFiltered));
        });
    if (!drawn)
        GTEST_SKIP() << "no OpenGL ES context on this machine";
}
}
