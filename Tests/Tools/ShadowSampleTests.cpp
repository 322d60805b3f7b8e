// The shadow samples on the player: a spot light's shadow map and a point light's cube map read by
// the additive pass of each surface they light, and a directional light's map in two cascades
// gathered on screen and read by the base pass, hard and soft (filtered, with a penumbra). A pixel of the ground inside a caster's shadow is darker than one beside it,
// the ground fills the frame down to its last row, and each frame matches its golden. A plate of
// the ground's own material that does not receive shadows stays lit where a caster's shadow
// crosses it, while the ground on both sides of it is shadowed: in the base pass under a
// directional light and in the additive pass under a spot light. The description's "graphics"
// switch for cascaded shadows reaches the graphics settings.

#include "Runtime/Player/Lifecycle/PlayerStartup.h"
#include "Runtime/Rendering/RenderLoops/GraphicsSettings.h"
#include "Tests/Support/GoldenImage.h"
#include "Tests/Support/TemporaryFolder.h"
#include "Tests/Tools/GameRuns.h"
#include "Tests/Tools/LoadedDataFolder.h"
#include "Tests/Tools/ProgramRuns.h"
#include "Tests/Tools/SceneLanguageBuilds.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace shadow_sample_tests
{
using kestrum::test::BuildDescription;
using kestrum::test::Built;
using kestrum::test::GoldenRule;
using kestrum::test::ProgramRun;
using kestrum::test::RGBA8Image;
using kestrum::test::TemporaryFolder;
using kestrum::test::game_runs::PixelOf;

std::string CheckScreenSpaceShadowsOn(const std::string& dataFolder)
{
    kestrum::test::LoadedDataFolder player(dataFolder);
    if (!player.Started() || !PlayerStartFirstScene())
        return "the player did not start on the data folder";
    const GraphicsSettings* settings = GetGraphicsSettingsIfAny();
    if (settings == nullptr)
        return "no graphics settings";
    return settings->m_ShaderSettings.useScreenSpaceShadows ? std::string() : "screen-space shadows are off";
}

TEST(ShadowSamples, TheGraphicsSwitchReachesTheGraphicsSettingsAndBadValuesAreFaults)
{
    {
        TemporaryFolder folder;
        const Built built = BuildDescription(
            folder, R"({"scenes": ["a"], "graphics": {"useScreenSpaceShadows": true}, "objects": []})");
        ASSERT_EQ(built.run.exitStatus, 0) << built.run.output;
        kestrum::test::ExpectHoldsInChildProcess(&CheckScreenSpaceShadowsOn, built.dataFolder,
                                                 "screen-space shadows on");
    }
    const struct
    {
        const char* graphics;
        const char* fault;
    } cases[] = {
        {"3", "\"graphics\" must be an object"},
        {R"({"useScreenSpaceShadows": 1})", "\"useScreenSpaceShadows\" must be true or false"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.graphics);
        TemporaryFolder folder;
        const Built built = BuildDescription(folder, std::string(R"({"scenes": ["a"], "objects": [], "graphics": )") +
                                                         c.graphics + "}");
        EXPECT_EQ(built.run.exitStatus, 1);
        EXPECT_NE(built.run.errors.find(c.fault), std::string::npos) << built.run.errors;
        EXPECT_FALSE(kestrum::test::Exists(built.dataFolder + "/level0"));
    }
}

struct Probe
{
    const char* what;
    int32_t shadowedX, shadowedY;
    int32_t litX, litY;
    // Soft shadows: a pixel of the shadow's edge, between the shadowed and the lit value.
    int32_t edgeX = -1, edgeY = -1;
};

// A pixel of a renderer that does not receive shadows, inside a caster's shadow, that is as bright
// as a lit pixel of the same material.
struct UnshadowedProbe
{
    const char* what;
    int32_t x, y;
    int32_t litX, litY;
};

struct ShadowSample
{
    const char* description;
    const char* golden;
    std::vector<Probe> probes;
    std::vector<UnshadowedProbe> unshadowed = {};
};

TEST(ShadowSamples, CastersDarkenTheGroundInTheirLightsShadowMaps)
{
    const ShadowSample samples[] = {
        {"/Shadows/spot-shadow-scene.json",
         "spot-shadow-scene-es3",
         {{"the block's shadow", 575, 355, 400, 440}, {"the pillar's shadow", 690, 275, 640, 330}}},
        {"/Shadows/point-shadow-scene.json",
         "point-shadow-scene-es3",
         {{"the block's shadow", 600, 350, 450, 500}, {"the pillar's shadow", 700, 275, 450, 500}}},
        {"/Shadows/cascaded-shadow-scene.json",
         "cascaded-shadow-scene-es3",
         {{"the near block's shadow", 255, 535, 500, 600}, {"the pillar's shadow", 540, 382, 540, 450}}},
        {"/Shadows/soft-screen-space-shadow-scene.json",
         "soft-screen-space-shadow-scene-es3",
         {{"the block's shadow", 505, 350, 560, 450}, {"the post's shadow", 690, 300, 760, 330, 704, 300}}},
        {"/Shadows/receiver-shadow-scene.json",
         "receiver-shadow-scene-es3",
         {{"the post's shadow before the plate", 420, 410, 420, 450},
          {"the post's shadow beyond the plate", 575, 375, 575, 420}},
         {{"the plate where the post's shadow crosses it", 495, 362, 420, 450}}},
        {"/Shadows/receiver-spot-shadow-scene.json",
         "receiver-spot-shadow-scene-es3",
         {{"the post's shadow before the plate", 420, 420, 420, 460},
          {"the post's shadow beyond the plate", 700, 420, 700, 460}},
         {{"the plate where the post's shadow crosses it", 495, 384, 495, 360}}},
    };
    const kestrum::test::game_runs::DeviceKind& device = kestrum::test::game_runs::kDeviceKinds[0];
    for (const ShadowSample& sample : samples)
    {
        SCOPED_TRACE(sample.golden);
        TemporaryFolder folder;
        const std::string data = kestrum::test::DataFolderOf(folder);
        const ProgramRun built =
            kestrum::test::RunCommand(std::string(KESTRUM_DATAGEN_PROGRAM) + " '" + KESTRUM_SAMPLES_DIR +
                                      sample.description + "' '" + data + "'");
        ASSERT_EQ(built.exitStatus, 0) << built.output;
        RGBA8Image frame;
        const ProgramRun run = kestrum::test::game_runs::RunForFrame(folder, data, "refresh 3\nterminate\n", 3, device,
                                                                     sample.golden, frame);
        if (kestrum::test::game_runs::HasNoDevice(run))
            GTEST_SKIP() << "no OpenGL ES context on this machine";
        EXPECT_EQ(run.output.find("ERROR"), std::string::npos) << run.output;
        if (frame.pixels.empty())
            continue;
        for (const Probe& probe : sample.probes)
        {
            const std::vector<int> shadowed = PixelOf(frame, probe.shadowedX, probe.shadowedY);
            const std::vector<int> lit = PixelOf(frame, probe.litX, probe.litY);
            EXPECT_LT(shadowed[0] + 60, lit[0]) << probe.what << " is darker than the lit ground beside it";
            if (probe.edgeX >= 0)
            {
                const std::vector<int> edge = PixelOf(frame, probe.edgeX, probe.edgeY);
                EXPECT_LT(shadowed[0] + 20, edge[0]) << probe.what << ": its edge is a penumbra";
                EXPECT_LT(edge[0] + 20, lit[0]) << probe.what << ": its edge is a penumbra";
            }
        }
        for (const UnshadowedProbe& probe : sample.unshadowed)
        {
            const std::vector<int> pixel = PixelOf(frame, probe.x, probe.y);
            const std::vector<int> lit = PixelOf(frame, probe.litX, probe.litY);
            for (size_t channel = 0; channel < 3; ++channel)
                EXPECT_NEAR(pixel[channel], lit[channel], 6) << probe.what << ", channel " << channel;
        }
        // The ground runs to the frame's last row: drawing after the shadow maps covers the whole
        // view, and the last rows continue the ground above them instead of showing the
        // background (the top-left corner) or another face.
        const std::vector<int> background = PixelOf(frame, 5, 5);
        for (const int32_t x : {5, 512, 1018})
        {
            const std::vector<int> last = PixelOf(frame, x, 767);
            const std::vector<int> above = PixelOf(frame, x, 740);
            EXPECT_NE(last, background) << "column " << x;
            for (size_t channel = 0; channel < 3; ++channel)
                EXPECT_NEAR(last[channel], above[channel], 8) << "column " << x << ", channel " << channel;
        }
        EXPECT_TRUE(MatchesGolden(frame, std::string(KESTRUM_PLAYER_GOLDEN_DIR) + sample.golden + ".png", sample.golden,
                                  GoldenRule::kSoft));
    }
}
}
