// The camera effects in the headless player (Samples/Effects/Camera*.json): the blur at full and
// at half size, the overlay with the rotation blit after it, and one-pixel border strips over a
// flat clear, each a filter of the camera's frame.

#include "Tests/Support/GoldenImage.h"
#include "Tests/Support/TemporaryFolder.h"
#include "Tests/Tools/GameRuns.h"
#include "Tests/Tools/ProgramRuns.h"
#include "Tests/Tools/SampleRuns.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

namespace camera_effects_scene_tests
{
using kestrum::test::GoldenRule;
using kestrum::test::ProgramRun;
using kestrum::test::RGBA8Image;
using kestrum::test::TemporaryFolder;
using kestrum::test::game_runs::HasNoDevice;
using kestrum::test::game_runs::PixelOf;
using kestrum::test::game_runs::RunForFrame;
using kestrum::test::sample_runs::BuildSample;

// How far apart two colours are, channel by channel.
int LargestChannelGap(const std::vector<int>& a, const std::vector<int>& b)
{
    int gap = 0;
    for (size_t i = 0; i < a.size() && i < b.size(); ++i)
        gap = std::max(gap, std::abs(a[i] - b[i]));
    return gap;
}

struct EffectFrameCase
{
    const char* description;
    const char* name;
    GoldenRule rule;
};

// Runs the description on both device kinds; the frame of each goes to the check, then to its
// golden.
void CheckEffectFrames(const EffectFrameCase& c, void (*check)(const RGBA8Image&))
{
    TemporaryFolder folder;
    const std::string data = BuildSample(folder, c.description);
    for (const auto& device : kestrum::test::game_runs::kDeviceKinds)
    {
        SCOPED_TRACE(device.name);
        TemporaryFolder save;
        const std::string name = std::string(c.name) + "-" + device.name;
        RGBA8Image frame;
        const ProgramRun run = RunForFrame(save, data, "", 3, device, name, frame);
        if (HasNoDevice(run))
            GTEST_SKIP() << "no OpenGL ES context on this machine";
        ASSERT_EQ(frame.width, 1024) << run.output;
        EXPECT_EQ(run.output.find("Exception"), std::string::npos) << run.output;
        EXPECT_EQ(run.output.find("is switched off"), std::string::npos) << run.output;
        EXPECT_EQ(run.output.find("Unable to use Blit"), std::string::npos) << run.output;
        check(frame);
        EXPECT_TRUE(MatchesGolden(frame, std::string(KESTRUM_PLAYER_GOLDEN_DIR) + name + ".png", name, c.rule));
    }
}

// The backdrop's yellow bar (x 21 to 34 of 512, drawn twice as large) next to its dark ground.
constexpr int kBarX = 55;
constexpr int kGroundX = 80;
constexpr int kProbeY = 500;
constexpr int kEdgeX = 40;

TEST(CameraEffectsSceneTest, TheBlurSoftensEdgesMoreAtFullSizeWithTwoIterationsThanReducedWithout)
{
    static int s_EdgeFull = 0;
    static int s_EdgeReduced = 0;
    // Two pixels outside the bar's edge (x 42 on screen) the blur carries the bar's yellow.
    CheckEffectFrames({"Effects/CameraBlurFull.json", "camera-blur-full", GoldenRule::kSoft},
                      [](const RGBA8Image& frame) {
                          const std::vector<int> ground = PixelOf(frame, kGroundX, kProbeY);
                          s_EdgeFull = LargestChannelGap(PixelOf(frame, kEdgeX, kProbeY), ground);
                          // The middle of the bar keeps its colour, the ground far from it too.
                          EXPECT_GT(LargestChannelGap(PixelOf(frame, kBarX, kProbeY), ground), 100);
                      });
    CheckEffectFrames({"Effects/CameraBlurReduced.json", "camera-blur-reduced", GoldenRule::kSoft},
                      [](const RGBA8Image& frame) {
                          const std::vector<int> ground = PixelOf(frame, kGroundX, kProbeY);
                          s_EdgeReduced = LargestChannelGap(PixelOf(frame, kEdgeX, kProbeY), ground);
                          EXPECT_GT(LargestChannelGap(PixelOf(frame, kBarX, kProbeY), ground), 100);
                      });
    EXPECT_GT(s_EdgeFull, s_EdgeReduced) << "two iterations spread the bar further than the reducing pass alone";
    EXPECT_GT(s_EdgeReduced, 0) << "reducing and scaling back up softens the edge too";
}

TEST(CameraEffectsSceneTest, TheOverlayBlendsItsTextureAndTheRotationBlitTurnsTheFrameAfterIt)
{
    CheckEffectFrames({"Effects/CameraOverlayTwirl.json", "camera-overlay-twirl", GoldenRule::kFiltered},
                      [](const RGBA8Image& frame) {
                          // The overlay's vignette darkens the corner below the backdrop's ground.
                          const std::vector<int> corner = PixelOf(frame, 1010, 10);
                          EXPECT_LT(corner[2], 0x44) << "backdrop blue 0x44 under a dark overlay corner";
                          // The backdrop's ground (0x1d2b44) is changed by the overlay away from the
                          // twirl too.
                          EXPECT_GT(LargestChannelGap(PixelOf(frame, kGroundX, 700), {0x1d, 0x2b, 0x44}), 8);
                      });
}

TEST(CameraEffectsSceneTest, BorderLinesCoverTheFramesOuterPixelsAndNothingElse)
{
    CheckEffectFrames(
        {"Effects/CameraBorderLines.json", "camera-border-lines", GoldenRule::kExact}, [](const RGBA8Image& frame) {
            // The material's colour (1, 0.25, 0.6) on the edges, the clear (0.2, 0.4,
            // 0.6) one pixel in.
            const std::vector<int> border = {255, 64, 153};
            const std::vector<int> clear = {51, 102, 153};
            const struct
            {
                int x;
                int y;
                bool onBorder;
            } probes[] = {{0, 0, true},    {0, 400, true},     {1023, 400, true}, {500, 0, true},    {500, 767, true},
                          {1, 400, false}, {1022, 400, false}, {500, 1, false},   {500, 766, false}, {512, 384, false}};
            for (const auto& p : probes)
            {
                SCOPED_TRACE(testing::Message() << p.x << ", " << p.y);
                EXPECT_LE(LargestChannelGap(PixelOf(frame, p.x, p.y), p.onBorder ? border : clear), 1);
            }
        });
}
}
