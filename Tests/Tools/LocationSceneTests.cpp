// The sample game's meadow location in the headless player: its scene from Samples/Game, its art
// and the game configuration, laid out by the data builder. The location's camera rig gives its
// camera the configured viewport (rectangle A, the upper part of the screen); a screen camera
// behind it stands for the interface that covers the rest.

#include "Tests/Support/FileSystemTestSupport.h"
#include "Tests/Support/GoldenImage.h"
#include "Tests/Support/TemporaryFolder.h"
#include "Tests/Tools/GameRuns.h"
#include "Tests/Tools/ProgramRuns.h"
#include "Tests/Tools/SampleArt.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include <string>
#include <vector>

namespace location_scene_tests
{
using kestrum::test::GoldenRule;
using kestrum::test::ProgramRun;
using kestrum::test::RGBA8Image;
using kestrum::test::TemporaryFolder;
using kestrum::test::game_runs::PixelOf;

// The text of an asset or prefab entry of the game's description that names no file, as the game
// has it.
std::string GameAsset(const std::string& path)
{
    const std::string game = kestrum::test::ReadWholeFile(std::string(KESTRUM_SAMPLES_DIR) + "/Game/Game.json");
    const size_t key = game.find("\"" + path + "\": {");
    if (key == std::string::npos)
        return "null";
    const size_t start = game.find('{', key);
    int depth = 0;
    for (size_t at = start; at < game.size(); ++at)
    {
        depth += game[at] == '{' ? 1 : game[at] == '}' ? -1 : 0;
        if (depth == 0)
            return game.substr(start, at - start + 1);
    }
    return "null";
}

// The entries of the sprites the meadow's decorations show, as the game has them.
std::string PropSprites()
{
    std::string entries;
    for (const char* name : {"MeadowBush", "MeadowRock", "MeadowVioletFlowers", "MeadowBlueFlowers", "MeadowMushrooms",
                             "MeadowCornflower"})
        entries += std::string("\n    \"Sprites/") + name + "\": " + GameAsset(std::string("Sprites/") + name) + ",";
    return entries;
}

// The meadow's scene and the assets it draws, with the file names seen from the samples.
std::string Description(const std::string& samples)
{
    const std::string art = samples + "/Art/";
    const std::string shaders = samples + "/Game/Shaders/";
    return R"({"version": "3.1.0f1", "graphicsAPIs": ["OpenGLES3", "OpenGLES2"], "qualityLevel": "Good",
  "scenes": ["Assets/Scenes/Screen.scene", {"name": "MeadowLocation", "file": ")" +
           samples + R"(/Game/Locations/MeadowLocation.json"}],
  "objects": [],
  "prefabs": {"Prefabs/Location": )" +
           GameAsset("Prefabs/Location") + R"(},
  "assetFiles": [")" +
           samples + R"(/Art/GameArt.json", ")" + samples + R"(/Game/Locations/MeadowWalk.json", ")" + samples +
           R"(/Game/Locations/MeadowCamera.json"],
  "assets": {
    "Textures/MeadowSky": {"class": "Texture2D", "image": ")" +
           art + R"(MeadowSky.svg", "m_TextureSettings": {"m_FilterMode": 1}},
    "Sprites/MeadowSun": )" +
           GameAsset("Sprites/MeadowSun") + R"(,
    "Sprites/MeadowCloud": )" +
           GameAsset("Sprites/MeadowCloud") + R"(,
    "Sprites/MeadowSmallCloud": )" +
           GameAsset("Sprites/MeadowSmallCloud") + R"(,
    "Textures/MeadowProps": {"class": "Texture2D", "image": ")" +
           art + R"(MeadowProps.svg", "m_TextureSettings": {"m_FilterMode": 1}},)" + PropSprites() + R"(
    "Meshes/MeadowBands": )" +
           GameAsset("Meshes/MeadowBands") + R"(,
    "Shaders/BackdropBands": {"class": "Shader", "file": ")" +
           shaders + R"(BackdropBands.shader", "program": ")" + shaders + R"(BackdropBands.glsl"},
    "Materials/BackdropBands": )" +
           GameAsset("Materials/BackdropBands") + R"(,
    "Textures/MeadowLocation": {"class": "Texture2D", "image": ")" +
           art + R"(MeadowLocation.svg", "m_TextureSettings": {"m_FilterMode": 1}},
    "Sprites/MeadowLocation": )" +
           GameAsset("Sprites/MeadowLocation") + R"(,
    "Shaders/Backdrop": {"class": "Shader", "file": ")" +
           shaders + R"(Backdrop.shader", "program": ")" + shaders + R"(Backdrop.glsl"},
    "Materials/Backdrop": )" +
           GameAsset("Materials/Backdrop") + R"(},
  "gameConfig": ")" +
           samples + R"(/GameConfig/GameConfig.json"})";
}

// A first scene with a dark screen camera of depth -1 that opens the location scene beside it, as
// the stage flow does, and seeds the random numbers the location's decorations draw on.
std::string WithScreenCamera(std::string description)
{
    const std::string objects = R"("objects": [])";
    description.replace(description.find(objects), objects.size(),
                        R"("objects": [{"name": "Screen Camera", "camera": {"depth": -1, "clearFlags": 2,
                                        "background": [0.1, 0.1, 0.12, 1], "cullingMask": 0}},
                                       {"name": "Seed", "components": [{"script": "Showcase.RandomSeed", "seed": 3}]},
                                       {"name": "Location Opener", "components": [{"script": "Showcase.SceneOpener",
                                        "sceneName": "MeadowLocation", "additive": true}]}])");
    return description;
}

TEST(LocationSceneTest, TheMeadowLocationFillsTheConfiguredViewportOnBothDeviceLevels)
{
    struct Case
    {
        const char* environment;
        const char* deviceLine;
        const char* golden;
    };
    TemporaryFolder folder;
    kestrum::test::WriteWholeFile(folder.Path() + "/location.json",
                                  WithScreenCamera(Description(kestrum::test::SamplesSeenFrom(folder.Path()))));
    const std::string data = kestrum::test::DataFolderOf(folder);
    const ProgramRun built = kestrum::test::RunCommand(kestrum::test::DataGenReachingSamples(folder.Path()) + " '" +
                                                       folder.Path() + "/location.json' '" + data + "'");
    ASSERT_EQ(built.exitStatus, 0) << built.output;
    kestrum::test::WriteWholeFile(folder.Path() + "/events.txt", "refresh 12\nterminate\n");
    for (const Case& c : {Case{"", "Creating OpenGL ES 3", "meadow-location-es3"},
                          Case{"MESA_GLES_VERSION_OVERRIDE=2.0", "Creating OpenGL ES 2", "meadow-location-es2"}})
    {
        SCOPED_TRACE(c.golden);
        const std::string shot = folder.Path() + "/" + c.golden + ".png";
        const ProgramRun run = kestrum::test::RunPlayer(
            data, "-headless -events '" + folder.Path() + "/events.txt' -frames 8 -screenshot '" + shot + "'",
            std::string(c.environment) + (c.environment[0] != '\0' ? " " : "") + "XDG_CONFIG_HOME='" + folder.Path() +
                "/config'");
        if (run.output.find("No graphics device") != std::string::npos)
            GTEST_SKIP() << "no OpenGL ES context on this machine";
        ASSERT_EQ(run.exitStatus, 0) << run.output;
        if (std::string(c.environment).empty() && run.output.find("GLES:     3") == std::string::npos)
            GTEST_SKIP() << "the context offers no OpenGL ES 3";
        EXPECT_NE(run.output.find(c.deviceLine), std::string::npos) << run.output;
        EXPECT_EQ(run.output.find("Exception"), std::string::npos) << run.output;
        EXPECT_EQ(run.output.find("could not be loaded"), std::string::npos) << run.output;
        RGBA8Image frame;
        ASSERT_TRUE(kestrum::test::ReadPNGImage(shot, frame)) << run.output;
        ASSERT_EQ(frame.width, 1024);
        ASSERT_EQ(frame.height, 768);
        // Probes (rows top-down): the screen camera's clear below the location's viewport, the dark
        // soil at the viewport's foot.
        EXPECT_EQ(PixelOf(frame, 512, 700), (std::vector<int>{26, 26, 31}));
        EXPECT_EQ(PixelOf(frame, 512, 476), (std::vector<int>{90, 61, 38}));
        // The drawn band of hills meets the sky above it and the field below it without a seam:
        // the rows on either side of each edge differ as little as neighbouring rows of a gradient.
        for (int32_t lowerRow : {154, 370})
        {
            SCOPED_TRACE(lowerRow);
            const std::vector<int> above = PixelOf(frame, 20, lowerRow - 1);
            const std::vector<int> below = PixelOf(frame, 20, lowerRow);
            for (size_t channel = 0; channel < 3; ++channel)
                EXPECT_LE(std::abs(above[channel] - below[channel]), 1) << channel;
        }
        EXPECT_TRUE(MatchesGolden(frame, std::string(KESTRUM_PLAYER_GOLDEN_DIR) + c.golden + ".png", c.golden,
                                  GoldenRule::kFiltered));
    }
}
}
