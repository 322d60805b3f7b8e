// The legacy animation drivers of Animation/animation-drivers-scene.json in the headless player, on
// the virtual clock (a thirtieth of a second a frame): a walker moves along a curved path at half
// its length a second; a square's slide (x from -2 to 2 over two seconds, 128 pixels a unit) is
// posed every frame at the walker's fraction read by name, so it stands some 0.3 s into the slide
// after 20 frames, left of where a slide running by itself would be; a second square hops (half a
// second up to y 1.5) when it starts and again every second after, so after 20 frames it rests at
// the top and after 37 it is on its way up again. A third square is turned about z at a random
// angle when it starts, the random numbers seeded by the scene.

#include "Tests/Support/GoldenImage.h"
#include "Tests/Support/TemporaryFolder.h"
#include "Tests/Tools/GameRuns.h"
#include "Tests/Tools/ProgramRuns.h"
#include "Tests/Tools/SampleRuns.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace
{
using kestrum::test::GoldenRule;
using kestrum::test::ProgramRun;
using kestrum::test::RGBA8Image;
using kestrum::test::TemporaryFolder;
using kestrum::test::game_runs::HasNoDevice;
using kestrum::test::game_runs::PixelOf;
using kestrum::test::game_runs::RunForFrame;

struct Probe
{
    int x;
    int y;
    bool square;
    const char* what;
};

TEST(AnimationDriversSceneTest, APosedSlideFollowsTheWalkerAndAHopReplaysAfterItsWait)
{
    TemporaryFolder folder;
    const std::string data = kestrum::test::sample_runs::BuildSample(folder, "Animation/animation-drivers-scene.json");
    const struct
    {
        int frames;
        std::vector<Probe> probes;
    } shots[] = {
        {20,
         {{340, 256, true, "the posed square, some 0.3 s into its slide"},
          {440, 256, false, "where the slide would be had it run by itself"},
          {832, 192, true, "the hop, ended at its top"},
          {392, 404, true, "the walker, a third along its path"},
          {192, 128, true, "the spun square"},
          {129, 188, false, "the spun square's lower left corner, turned away by its seeded random turn"}}},
        {37,
         {{410, 256, true, "the posed square, some 0.6 s into its slide"},
          {832, 307, true, "the second hop, on its way up"},
          {832, 200, false, "where the hop would rest had it not replayed"},
          {606, 396, true, "the walker, past the path's middle"}}},
    };
    const std::vector<int> square{232, 162, 60};
    for (const auto& device : kestrum::test::game_runs::kDeviceKinds)
    {
        SCOPED_TRACE(device.name);
        for (const auto& shot : shots)
        {
            SCOPED_TRACE(shot.frames);
            const std::string name = "animation-drivers-" + std::to_string(shot.frames) + "-" + device.name;
            RGBA8Image frame;
            const ProgramRun run = RunForFrame(folder, data, "", shot.frames, device, name, frame);
            if (HasNoDevice(run))
                GTEST_SKIP() << "no OpenGL ES context on this machine";
            ASSERT_EQ(frame.width, 1024) << run.output;
            for (const char* unwanted : {"rror", "xception", "not declared readable"})
                EXPECT_EQ(run.output.find(unwanted), std::string::npos) << unwanted << "\n" << run.output;
            for (const Probe& probe : shot.probes)
                EXPECT_EQ(PixelOf(frame, probe.x, probe.y) == square, probe.square) << probe.what;
            EXPECT_TRUE(MatchesGolden(frame, std::string(KESTRUM_PLAYER_GOLDEN_DIR) + name + ".png", name,
                                      GoldenRule::kFiltered));
            std::filesystem::remove_all(folder.Path() + "/config");
        }
    }
}
}
