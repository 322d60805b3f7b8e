// The inherit-velocity module of Particles/particle-inherit-scene.json in the headless player, on
// the virtual clock: two emitters glide right at 4 units a second, their particles simulated in
// world space. The upper one's particles take the emitter's velocity at birth, so they keep up with
// it and rise in a column above it; the lower one's keep only their own upward speed and trail
// behind in a slanted line.

#include "Tests/Support/TemporaryFolder.h"
#include "Tests/Tools/GameRuns.h"
#include "Tests/Tools/ProgramRuns.h"
#include "Tests/Tools/SampleRuns.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace particle_inherit_scene
{
using kestrum::test::ProgramRun;
using kestrum::test::RGBA8Image;
using kestrum::test::TemporaryFolder;
using kestrum::test::game_runs::CheckDeviceFrames;
using kestrum::test::game_runs::MatchesPlayerGolden;
using kestrum::test::game_runs::PixelOf;

// Pixels of the rectangle (rows top-down) brighter than the dark background in red.
int LitPixels(const RGBA8Image& frame, int left, int top, int right, int bottom)
{
    int count = 0;
    for (int y = top; y < bottom; ++y)
        for (int x = left; x < right; ++x)
            count += PixelOf(frame, x, y)[0] > 120 ? 1 : 0;
    return count;
}

TEST(ParticleInheritSceneTest, ParticlesThatInheritTheEmittersVelocityKeepUpWithIt)
{
    TemporaryFolder folder;
    const std::string data = kestrum::test::sample_runs::BuildSample(folder, "Particles/particle-inherit-scene.json");
    const bool ran = CheckDeviceFrames(
        data, "", 40, "particle-inherit-",
        [](const std::string& name, const ProgramRun& run, const RGBA8Image& frame, const TemporaryFolder&) {
            EXPECT_EQ(run.output.find("rror"), std::string::npos) << run.output;
            // The upper column stands over its emitter, near x 550; nothing of it trails to the left.
            EXPECT_GT(LitPixels(frame, 530, 190, 600, 340), 0) << "the carried column";
            EXPECT_EQ(LitPixels(frame, 300, 190, 515, 340), 0) << "behind the carried column";
            // The lower trail reaches back from its emitter to where the glide began.
            EXPECT_GT(LitPixels(frame, 330, 380, 420, 440), 0) << "the trail's old end";
            EXPECT_GT(LitPixels(frame, 520, 470, 580, 520), 0) << "the trail's new end";
            EXPECT_TRUE(MatchesPlayerGolden(frame, name));
        });
    if (!ran)
        GTEST_SKIP() << "no OpenGL ES context on this machine";
}
}
