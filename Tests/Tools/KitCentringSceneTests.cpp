// The kit's centring in the player (Samples/UI/kit-centring.json): five items 120 points apart in
// a horizontally scrolling strip, each forwarding its drags to the view, under a centring
// component. A drag of 130 points to the left and a release leave the view where no item is
// centred; the centring springs the nearest one to the middle of the strip.

#include "Tests/Support/GoldenImage.h"
#include "Tests/Support/TemporaryFolder.h"
#include "Tests/Tools/ProgramRuns.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace kestrum::test;

namespace kit_centring_scene
{
std::string SwipeScript()
{
    std::string script = "refresh 10\ntouch-down 1 512 384\nrefresh 1\n";
    for (int i = 1; i <= 10; ++i)
        script += "touch-move 1 " + std::to_string(512 - 13 * i) + " 384\nrefresh 1\n";
    return script + "touch-up 1 382 384\nrefresh 90\n";
}

TEST(KitCentringScene, AReleasedStripSpringsTheNearestItemToItsMiddle)
{
    TemporaryFolder folder;
    const std::string data = DataFolderOf(folder);
    const ProgramRun built = RunCommand(std::string(KESTRUM_DATAGEN_PROGRAM) + " '" + KESTRUM_SAMPLES_DIR +
                                        "/UI/kit-centring.json' '" + data + "'");
    ASSERT_EQ(built.exitStatus, 0) << built.output;
    const std::string events = WriteEventScript(folder, "swipe.txt", SwipeScript());
    const std::string path = folder.Path() + "/kit-centring.png";
    const ProgramRun run = RunPlayer(data, "-headless -frames 130 -events '" + events + "' -screenshot '" + path + "'");
    if (run.output.find("No graphics device") != std::string::npos)
        GTEST_SKIP() << "no OpenGL ES context on this machine";
    ASSERT_EQ(run.exitStatus, 0) << run.output;
    for (const char* unwanted : {"rror", "xception", "could not be loaded"})
        EXPECT_EQ(run.output.find(unwanted), std::string::npos) << unwanted << "\n" << run.output;
    RGBA8Image frame;
    ASSERT_TRUE(ReadPNGImage(path, frame)) << run.output;
    ASSERT_EQ(frame.width, 1024);
    ASSERT_EQ(frame.height, 768);
    auto pixel = [&](int32_t x, int32_t y) {
        const uint8_t* p = &frame.pixels[(static_cast<size_t>(y) * frame.width + static_cast<size_t>(x)) * 4];
        return std::vector<int>{p[0], p[1], p[2]};
    };
    // Items are 100 wide with 20 between them: a centred one leaves the gaps 55 left and right of
    // the middle empty. Where the drag alone left the strip, an item covers the left gap.
    const std::vector<int> clear{38, 51, 76};
    EXPECT_NE(pixel(512, 384), clear) << "an item in the middle";
    EXPECT_EQ(pixel(457, 384), clear) << "the gap left of it";
    EXPECT_EQ(pixel(567, 384), clear) << "the gap right of it";
    EXPECT_TRUE(MatchesGolden(frame, std::string(KESTRUM_PLAYER_GOLDEN_DIR) + "kit-centring.png", "kit-centring",
                              GoldenRule::kFiltered));
}
}
