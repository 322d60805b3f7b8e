// The game at other window sizes: the canvases scale with the screen from 1024 x 768, so the
// battle's heads-up display keeps its layout (its labels' words included) at 800 x 600, 1600 x 1000
// and 320 x 240, and a tap lands on the control drawn under it.

#include "Tests/Support/FileSystemTestSupport.h"
#include "Tests/Support/GoldenImage.h"
#include "Tests/Tools/GameRuns.h"

#include <gtest/gtest.h>

#include <string>

namespace game_screen_sizes_run_tests
{
using namespace kestrum::test::game_runs;
using kestrum::test::ProgramRun;
using kestrum::test::RGBA8Image;
using kestrum::test::TemporaryFolder;

TEST(GameScreenSizesRunTest, TheBattleKeepsItsLayoutAtEverySizeAndTakesTapsWhereItDraws)
{
    TemporaryFolder folder;
    const std::string data = BuildGame(folder);
    auto shot = [&](const std::string& name) { return "screenshot " + folder.Path() + "/" + name + ".png\n"; };
    // At 800 x 600 the whole layout is 0.78 of its size: the heroes button sits at (718, 90) and the
    // panel's close button at (747, 89).
    const std::string events = ToTheStage() + "resize 800 600\nrefresh 20\n" + shot("800x600") + TapAt(718, 90) +
                               "\nrefresh 30\n" + shot("800x600-heroes") + TapAt(747, 89) +
                               "\nrefresh 20\nresize 1600 1000\nrefresh 30\n" + shot("1600x1000") +
                               "resize 320 240\nrefresh 30\n" + shot("320x240") + "terminate\n";
    const ProgramRun run = RunGame(folder, data, events, std::string(kFixedClock), kDeviceKinds[0].environment);
    if (HasNoDevice(run))
        GTEST_SKIP() << "no OpenGL ES context on this machine";
    ASSERT_EQ(run.exitStatus, 0) << run.output;
    const struct
    {
        const char* name;
        int width, height;
        // A pixel of the sky between the coin panel and the health bar, where the bar lay over the
        // panel when the layout kept its 1024 x 768 pixels.
        int gapX, gapY;
    } sizes[] = {{"800x600", 800, 600, 228, 40}, {"1600x1000", 1600, 1000, 455, 45}, {"320x240", 320, 240, 91, 16}};
    for (const auto& size : sizes)
    {
        SCOPED_TRACE(size.name);
        RGBA8Image frame;
        ASSERT_TRUE(kestrum::test::ReadPNGImage(folder.Path() + "/" + size.name + ".png", frame));
        EXPECT_EQ(frame.width, size.width);
        EXPECT_EQ(frame.height, size.height);
        const std::vector<int> gap = PixelOf(frame, size.gapX, size.gapY);
        EXPECT_GT(gap[2], gap[0] + 40) << "sky blue between the panels: " << gap[0] << " " << gap[1] << " " << gap[2];
        EXPECT_TRUE(MatchesPlayerGolden(frame, std::string("battle-size-") + size.name + "-es3"));
    }
    // The rotating stat's label keeps all its words on its line at 800 x 600: the end of "factor"
    // lies right of where "Hero damage" ends, the word a wrapped line pushed out of the box.
    RGBA8Image small;
    ASSERT_TRUE(kestrum::test::ReadPNGImage(folder.Path() + "/800x600.png", small));
    EXPECT_GT(LightPixelsIn(small, 752, 174, 772, 194), 20) << "the label's last word is drawn";
    RGBA8Image heroes;
    ASSERT_TRUE(kestrum::test::ReadPNGImage(folder.Path() + "/800x600-heroes.png", heroes));
    EXPECT_TRUE(MatchesPlayerGolden(heroes, "battle-size-800x600-heroes-es3")) << "the heroes panel opened";
}
}
