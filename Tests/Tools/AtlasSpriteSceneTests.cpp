// The atlas sprites of Bones/atlas-sprite-scene.json in the headless player: three sprites that the
// scene places with their atlas, texture and sizing only build their quads when they start. The
// body is its texture's 100 x 50 pixels at scale 2 around its centre, the head a 128 x 128 quad
// standing on its default pivot and tinted by its vertex colour, and the arm twice its 20 x 80
// pixels hanging down and left of its top-right pivot.

#include "Tests/Support/GoldenImage.h"
#include "Tests/Support/TemporaryFolder.h"
#include "Tests/Tools/GameRuns.h"
#include "Tests/Tools/ProgramRuns.h"
#include "Tests/Tools/SampleRuns.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
using kestrum::test::GoldenRule;
using kestrum::test::ProgramRun;
using kestrum::test::RGBA8Image;
using kestrum::test::TemporaryFolder;
using kestrum::test::game_runs::CheckDeviceFrames;
using kestrum::test::game_runs::PixelOf;

TEST(AtlasSpriteSceneTest, ScenePlacedSpritesDrawTheirTexturesAtTheirSizesAndPivots)
{
    TemporaryFolder folder;
    const std::string data = kestrum::test::sample_runs::BuildSample(folder, "Bones/atlas-sprite-scene.json");
    const bool ran = CheckDeviceFrames(
        data, "refresh 3\nterminate\n", 3, "atlas-sprites-",
        [](const std::string& name, const ProgramRun& run, const RGBA8Image& frame, const TemporaryFolder&) {
            EXPECT_EQ(run.output.find("ERROR"), std::string::npos) << run.output;
            const std::vector<int> clear{26, 26, 38};
            const std::vector<int> body{63, 116, 184};
            const std::vector<int> arm{201, 138, 82};
            // The body spans x 162..362, y 334..434 of the screen (centre (262, 384)).
            EXPECT_EQ(PixelOf(frame, 262, 384), body);
            EXPECT_EQ(PixelOf(frame, 172, 344), body);
            EXPECT_EQ(PixelOf(frame, 352, 424), body);
            EXPECT_EQ(PixelOf(frame, 262, 328), clear);
            EXPECT_EQ(PixelOf(frame, 262, 440), clear);
            // The head stands on the screen's centre: x 448..576, y 256..384; its skin tinted red.
            EXPECT_EQ(PixelOf(frame, 512, 360), (std::vector<int>{240, 100, 77}));
            EXPECT_EQ(PixelOf(frame, 512, 390), clear) << "nothing below its pivot";
            // The arm's top-right corner is at (762, 384): it covers x 722..762, y 384..544.
            EXPECT_EQ(PixelOf(frame, 742, 464), arm);
            EXPECT_EQ(PixelOf(frame, 742, 378), clear) << "nothing above its pivot";
            EXPECT_EQ(PixelOf(frame, 768, 464), clear) << "nothing right of its pivot";
            EXPECT_TRUE(
                MatchesGolden(frame, std::string(KESTRUM_PLAYER_GOLDEN_DIR) + name + ".png", name, GoldenRule::kExact));
        });
    if (!ran)
        GTEST_SKIP() << "no OpenGL ES context on this machine";
}
}
