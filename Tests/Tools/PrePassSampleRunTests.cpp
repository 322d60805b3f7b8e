// The light pre-pass sample in the player: a camera asking for the light pre-pass draws a ground
// and a crate whose shader has only the pre-pass's base and final passes, so every lit pixel came
// through the light buffer; on each device kind its frame matches its golden.

#include "Tests/Support/GoldenImage.h"
#include "Tests/Support/TemporaryFolder.h"
#include "Tests/Tools/GameRuns.h"
#include "Tests/Tools/LightingSampleRuns.h"
#include "Tests/Tools/SceneLanguageBuilds.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace pre_pass_sample_run_tests
{
using kestrum::test::RGBA8Image;
using kestrum::test::TemporaryFolder;
using kestrum::test::game_runs::PixelOf;

// Where the sample's scene falls in the 1024 x 768 frame of its camera (straight down from 12
// units, a 60 degree field of view: 665 pixels per unit of ground a unit below the eye): the
// ground under the point light (x -3) and the spot light (x 3) on the middle row, a point just
// beyond the lamp's reach (x -6.2), and the crate's top (z 2, one unit up).
constexpr int32_t kLightRow = 384;
constexpr int32_t kLampColumn = 346;
constexpr int32_t kSpotColumn = 678;
constexpr int32_t kBeyondLampColumn = 168;
constexpr int32_t kCrateTopRow = 263;
// The grey ground (0.8) under the shader's ambient (0.15) alone.
constexpr int kAmbientOnly = 31;

// Probes before the golden: the lights' colours land where only the light buffer puts them.
void ExpectLitThroughTheLightBuffer(const RGBA8Image& frame)
{
    const std::vector<int> ground = PixelOf(frame, 60, 700);
    const std::vector<int> background = {26, 26, 31};
    EXPECT_NE(ground, background) << "the ground has only pre-pass passes: drawn forward it would not show";
    EXPECT_NEAR(ground[0], ground[2], 2) << "far from the lamps the grey ground stays grey";
    EXPECT_GT(ground[0], kAmbientOnly + 8) << "the directional light adds to the ambient";
    const std::vector<int> underLamp = PixelOf(frame, kLampColumn, kLightRow);
    EXPECT_GT(underLamp[0], underLamp[1] + 80) << "the red point light's pool";
    const std::vector<int> underSpot = PixelOf(frame, kSpotColumn, kLightRow);
    EXPECT_GT(underSpot[2], underSpot[0] + 80) << "the blue spot light's circle";
    EXPECT_EQ(PixelOf(frame, kBeyondLampColumn, kLightRow), ground) << "beyond its range the lamp lights nothing";
    const std::vector<int> crate = PixelOf(frame, 512, kCrateTopRow);
    EXPECT_GT(crate[0], crate[2] + 10) << "the final pass multiplies in the crate's own colour";
}

TEST(PrePassSampleRun, PointSpotAndDirectionalLightsReachTheFrameThroughTheLightBuffer)
{
    kestrum::test::RunLightingSample("pre-pass-scene.json", "pre-pass-scene", ExpectLitThroughTheLightBuffer);
}

// The pre-pass's lighting shader is named like any asset reference, and only a shader will do.
TEST(PrePassSampleRun, TheLightPrePassShaderMustNameAShaderAsset)
{
    const struct
    {
        const char* reference;
        const char* fault;
    } cases[] = {
        {R"({"asset": "Shaders/Missing"})", "graphics.lightPrePassShader: no asset at \"Shaders/Missing\""},
        {R"({"asset": "Materials/Plain"})", "graphics.lightPrePassShader: a Material cannot be held by a field of type "
                                            "PPtr<Shader>"},
        {"3", "graphics.lightPrePassShader: must be a reference"},
        {R"({"ref": "/Eye"})", "graphics.lightPrePassShader: no scene objects can be referenced here"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.reference);
        TemporaryFolder folder;
        const kestrum::test::Built built = kestrum::test::BuildDescription(
            folder, std::string(R"({"scenes": ["a"], "objects": [], "assets": {"Materials/Plain": {"class": )"
                                R"("Material", "shader": "Sprites/Default"}}, "graphics": {"lightPrePassShader": )") +
                        c.reference + "}}");
        EXPECT_EQ(built.run.exitStatus, 1);
        EXPECT_NE(built.run.errors.find(c.fault), std::string::npos) << built.run.errors;
        EXPECT_FALSE(kestrum::test::Exists(built.dataFolder + "/level0"));
    }
}
}
