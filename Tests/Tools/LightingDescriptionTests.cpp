// Lights and render settings in a scene description: the builder stores the readable values as
// the Light components' and the scene's RenderSettings' fields, which read back once the player
// loads the scene; bad values are fault lines and build nothing. The lighting sample, lit by a
// directional light and a vertex point light under linear fog, matches its golden frame.

#include "Runtime/ObjectModel/GameObjects/FindGameObjects.h"
#include "Runtime/ObjectModel/GameObjects/GameObject.h"
#include "Runtime/Player/Lifecycle/PlayerStartup.h"
#include "Runtime/Rendering/Lighting/Light.h"
#include "Runtime/Rendering/Lighting/RenderSettings.h"
#include "Runtime/Rendering/Lighting/SharedLightData.h"
#include "Tests/Support/FileSystemTestSupport.h"
#include "Tests/Support/GoldenImage.h"
#include "Tests/Support/TemporaryFolder.h"
#include "Tests/Tools/GameRuns.h"
#include "Tests/Tools/LoadedDataFolder.h"
#include "Tests/Tools/ProgramRuns.h"
#include "Tests/Tools/SceneLanguageBuilds.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

namespace lighting_description_tests
{
using kestrum::test::BuildDescription;
using kestrum::test::Built;
using kestrum::test::FaultLinesOf;
using kestrum::test::GoldenRule;
using kestrum::test::LoadedDataFolder;
using kestrum::test::ProgramRun;
using kestrum::test::RGBA8Image;
using kestrum::test::TemporaryFolder;
using kestrum::test::game_runs::PixelOf;

// Covers each light type once and both ways of giving shadows: an object with strength and bias on
// the Sun, a bare name on the Lamp. What an entry leaves out matters as much as what it gives,
// since CheckDescribedLighting also expects the defaults: the Sun has no range or spotAngle and
// the sky colour no alpha. Changing a value here means changing the matching row there.
const char kLitDescription[] = R"({"scenes": ["a"],
  "renderSettings": {"fog": true, "fogMode": "Linear", "fogColor": [0.5, 0.25, 0.75, 1], "fogDensity": 0.5,
                     "fogStart": 4, "fogEnd": 20, "ambientMode": "Gradient", "ambientSkyColor": [0.25, 0.5, 1],
                     "ambientEquatorColor": [0.5, 0.5, 0.5, 1], "ambientGroundColor": [0.75, 0.25, 0, 1],
                     "ambientIntensity": 1.5},
  "objects": [
    {"name": "Sun", "rotation": [50, 0, 0],
     "light": {"type": "Directional", "color": [1, 0.75, 0.5], "intensity": 0.75, "renderMode": "Important",
               "shadows": {"type": "Soft", "strength": 0.5, "bias": 0.25}, "cullingMask": 257}},
    {"name": "Lamp", "light": {"type": "Point", "range": 6, "renderMode": "NotImportant", "shadows": "Hard"}},
    {"name": "Torch", "light": {"type": "Spot", "spotAngle": 45, "color": [0, 1, 0, 0.5]}}]})";

// Joins the numbers with single spaces after rounding to three decimals, so that a float widened
// to double still prints as it was written: 0.05f is about 0.0500000007, times 1000 rounds to 50,
// and back comes "0.05". A difference smaller than half a thousandth is therefore not seen. An
// empty list gives "".
std::string LightingNumbers(const std::vector<double>& values)
{
    // The stream keeps its default six significant digits, which suits the small values here; a
    // whole 32-bit mask would come out in exponent form, so DescribedLightOf prints the mask with
    // std::to_string instead.
    std::ostringstream text;
    for (size_t i = 0; i < values.size(); ++i)
        text << (i == 0 ? "" : " ") << std::round(values[i] * 1000.0) / 1000.0;
    return text.str();
}

// Alpha is printed too, so a colour described with three numbers shows which alpha was filled in:
// [0.25, 0.5, 1] is expected as "0.25 0.5 1 1".
std::string LightingColour(const ColorRGBAf& c)
{
    return LightingNumbers({c.r, c.g, c.b, c.a});
}

// The light's stored values: type, colour, intensity, range, spot angle, render mode, shadow
// type, strength and bias, culling mask.
std::string DescribedLightOf(const char* path)
{
    Kestrum::GameObject* object = FindGameObjectByPath(path);
    // A missing object and an object without a Light end in the same "(no light)" text, which then
    // shows up as an ordinary mismatch in the caller's table instead of a null dereference.
    const Light* light = object != nullptr ? object->QueryComponent<Light>() : nullptr;
    if (light == nullptr)
        return "(no light)";
    const SharedLightData& d = light->GetLightData();
    // The casts to double are needed because a braced list of doubles refuses narrowing from
    // integers and enums. For the Sun the parts come out as "1", then "1 0.75 0.5 1", then "0.75
    // 10 30 1 2 0.5 0.25" and the mask 257, where 10 and 30 are the default range and spot angle.
    return LightingNumbers({double(d.m_Type)}) + " / " + LightingColour(d.m_Color) + " / " +
           LightingNumbers({d.m_Intensity, d.m_Range, d.m_SpotAngle, double(d.m_RenderMode), double(d.m_Shadows.m_Type),
                            d.m_Shadows.m_Strength, d.m_Shadows.m_Bias}) +
           " " + std::to_string(d.m_CullingMask.m_Bits);
}

// Answers with "" when everything holds and otherwise with the text of what differs; the test
// below hands it to ExpectHoldsInChildProcess together with the data folder.
std::string CheckDescribedLighting(const std::string& dataFolder)
{
    LoadedDataFolder player(dataFolder);
    // The order matters: the scene is started only once the player is up, and both the render
    // settings and the lights are looked up after that, because they come from the loaded scene.
    if (!player.Started() || !PlayerStartFirstScene())
        return "the player did not start on the data folder";
    // Checked before the table, whose initialisers dereference the settings as soon as it is
    // built.
    const RenderSettings* settings = GetRenderSettingsIfAny();
    if (settings == nullptr)
        return "the scene has no render settings";
    // Enums and flags are compared as their stored numbers, so renumbering one breaks a row: Spot,
    // Directional and Point read as 0, 1 and 2, and "Linear" fog and "Gradient" ambient both as 1.
    // In the Lamp's row, 6, 2 and the 1 after it are the described range, render mode and hard
    // shadows; the other numbers after the type are defaults.
    const struct
    {
        const char* kind;
        std::string expected;
        std::string actual;
    } rows[] = {
        {"fog on, mode, density, start and end", "1 1 0.5 4 20",
         LightingNumbers({double(settings->GetUseFog()), double(settings->GetFogMode()), settings->GetFogDensity(),
                          settings->GetLinearFogStart(), settings->GetLinearFogEnd()})},
        {"fog colour", "0.5 0.25 0.75 1", LightingColour(settings->GetFogColor())},
        {"ambient mode and intensity", "1 1.5",
         LightingNumbers({double(settings->GetAmbientMode()), settings->GetAmbientIntensity()})},
        {"ambient sky colour (alpha 1 when left out)", "0.25 0.5 1 1", LightingColour(settings->GetAmbientSkyColor())},
        {"ambient equator colour", "0.5 0.5 0.5 1", LightingColour(settings->GetAmbientEquatorColor())},
        {"ambient ground colour", "0.75 0.25 0 1", LightingColour(settings->GetAmbientGroundColor())},
        {"the spot cookie is the player's own", "1", std::to_string(settings->GetSpotCookie().GetInstanceID() != 0)},
        {"a directional light with soft shadows and a mask", "1 / 1 0.75 0.5 1 / 0.75 10 30 1 2 0.5 0.25 257",
         DescribedLightOf("/Sun")},
        {"a point light: hard shadows, the rest its defaults", "2 / 1 1 1 1 / 1 6 30 2 1 1 0.05 4294967295",
         DescribedLightOf("/Lamp")},
        {"a spot light", "0 / 0 1 0 0.5 / 1 10 45 0 0 1 0.05 4294967295", DescribedLightOf("/Torch")},
    };
    // Mismatches are collected rather than returned at the first one, so a single run names every
    // row that differs, with the value read and the value expected.
    std::string failures;
    for (const auto& row : rows)
    {
        if (row.actual != row.expected)
            failures += std::string(row.kind) + ": \"" + row.actual + "\", not \"" + row.expected + "\"\n";
    }
    return failures;
}

TEST(LightingDescription, LightsAndRenderSettingsReadBackFromTheLoadedScene)
{
    TemporaryFolder folder;
    const Built built = BuildDescription(folder, kLitDescription);
    // Stops here on a failed build, since the check that follows needs a data folder to load.
    ASSERT_EQ(built.run.exitStatus, 0) << built.run.errors;
    kestrum::test::ExpectHoldsInChildProcess(&CheckDescribedLighting, built.dataFolder, "lighting reads back");
}

// Each case puts one light and one block of render settings into an otherwise valid scene with a
// single object, which is why the light faults all start with objects[0].light. The comparison is
// on the whole text, so a missing, extra, reordered or reworded fault fails the case.
TEST(LightingDescription, BadLightsAndRenderSettingsAreFaultLinesAndBuildNothing)
{
    const struct
    {
        const char* name;
        // Raw JSON pasted in as the value of "light", so it need not be an object: "7" tests
        // exactly that.
        const char* light;
        // Raw JSON for "renderSettings"; "{}" adds no faults of its own, which leaves the light's
        // faults alone in the output.
        const char* settings;
        // Listed in the order the builder reports them, not the order of the description: the
        // unknown "flicker" is written last but reported first, and fogDensity comes before
        // ambientMode. The fog range fault lands on fogEnd when that is given (10 to 5) and on
        // fogStart when only the start is (400 against the default end of 300). A fogEnd that is
        // no number gives its type fault alone, with no range fault beside it.
        std::vector<std::string> faults;
    } cases[] = {
        {"a light without its type",
         R"({"color": [1, 1, 1]})",
         "{}",
         {"objects[0].light: a light needs its \"type\": \"Spot\", \"Directional\", \"Point\""}},
        {"an unknown type and render mode",
         R"({"type": "Area", "renderMode": "Sometimes"})",
         "{}",
         {"objects[0].light.type: must be one of \"Spot\", \"Directional\", \"Point\"",
          "objects[0].light.renderMode: must be one of \"Auto\", \"Important\", \"NotImportant\""}},
        {"numbers out of their ranges",
         R"({"type": "Spot", "intensity": -1, "range": 0, "spotAngle": 180})",
         "{}",
         {"objects[0].light.intensity: must be a number from 0 to 8",
          "objects[0].light.range: must be a number above 0",
          "objects[0].light.spotAngle: must be a number from 1 to 179"}},
        {"a colour out of range, a mask that is no whole number, an unknown key",
         R"({"type": "Point", "color": [2, 0, 0], "cullingMask": -1, "flicker": true})",
         "{}",
         {"objects[0].light.flicker: \"light\" takes type, color, intensity, range, spotAngle, renderMode, shadows, "
          "cullingMask, flare",
          "objects[0].light.color: must be a colour, [r, g, b] or [r, g, b, a] from 0 to 1",
          "objects[0].light.cullingMask: must be a whole number from 0 to 4294967295"}},
        {"bad shadows",
         R"({"type": "Point", "shadows": {"type": "Blurry", "strength": 2}})",
         "{}",
         {"objects[0].light.shadows.type: must be one of \"None\", \"Hard\", \"Soft\"",
          "objects[0].light.shadows.strength: must be a number from 0 to 1"}},
        {"a light that is no object", "7", "{}", {"objects[0].light: \"light\" must be an object"}},
        {"fog that ends before it starts, an unknown fog mode",
         R"({"type": "Point"})",
         R"({"fogMode": "Thick", "fogStart": 10, "fogEnd": 5, "fog": 1, "fogColor": "grey"})",
         {"renderSettings.fog: must be true or false",
          "renderSettings.fogMode: must be one of \"Linear\", \"Exponential\", \"ExponentialSquared\"",
          "renderSettings.fogColor: must be a colour, [r, g, b] or [r, g, b, a] from 0 to 1",
          "renderSettings.fogEnd: the fog must end beyond where it starts (\"fogEnd\" above \"fogStart\", 0 and 300 "
          "unless given)"}},
        {"a fog start beyond the default end",
         R"({"type": "Point"})",
         R"({"fogStart": 400})",
         {"renderSettings.fogStart: the fog must end beyond where it starts (\"fogEnd\" above \"fogStart\", 0 and "
          "300 unless given)"}},
        {"a fog end that is no number",
         R"({"type": "Point"})",
         R"({"fogStart": 400, "fogEnd": "far"})",
         {"renderSettings.fogEnd: must be a number"}},
        {"bad ambient values and an unknown key",
         R"({"type": "Point"})",
         R"({"ambientMode": "Bright", "ambientIntensity": 9, "fogDensity": 2, "ambientLight": [1, 1, 1]})",
         {"renderSettings.ambientLight: \"renderSettings\" takes fog, fogMode, fogColor, fogDensity, fogStart, "
          "fogEnd, ambientMode, ambientSkyColor, ambientEquatorColor, ambientGroundColor, ambientIntensity, "
          "flareStrength, flareFadeSpeed",
          "renderSettings.fogDensity: must be a number from 0 to 1",
          "renderSettings.ambientMode: must be one of \"Skybox\", \"Gradient\", \"Flat\", \"Custom\"",
          "renderSettings.ambientIntensity: must be a number from 0 to 8"}},
        {"render settings that are no object",
         R"({"type": "Point"})",
         "[]",
         {"renderSettings: \"renderSettings\" must be an object"}},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        // A new folder for each case, so the check for level0 below can't be met by something an
        // earlier case left behind.
        TemporaryFolder folder;
        // With settings "{}" and light "7" the text becomes {"scenes": ["a"], "renderSettings":
        // {}, "objects": [{"name": "L", "light": 7}]}.
        const Built built =
            BuildDescription(folder, std::string(R"({"scenes": ["a"], "renderSettings": )") + c.settings +
                                         R"(, "objects": [{"name": "L", "light": )" + c.light + "}]}");
        // Exactly 1, the status the builder gives for faults in a description, so an end by a
        // crash or another status does not pass.
        EXPECT_EQ(built.run.exitStatus, 1);
        // Each fault line starts with the full path of the description, which differs from case to
        // case with the temporary folder, so the expected text is put together here.
        std::string expected;
        for (const std::string& fault : c.faults)
            expected += folder.Path() + "/scene.json: " + fault + "\n";
        EXPECT_EQ(FaultLinesOf(built.run.errors, folder.Path() + "/scene.json"), expected);
        EXPECT_FALSE(kestrum::test::Exists(built.dataFolder + "/level0"));
    }
}

// A scene described in a file of its own takes its render settings from there: its faults name
// that file.
TEST(LightingDescription, ASceneFileGivesItsOwnRenderSettings)
{
    TemporaryFolder folder;
    // Written before the build, because the builder reads it through the relative name
    // "second.json", next to the scene.json that BuildDescription writes.
    kestrum::test::WriteWholeFile(folder.Path() + "/second.json",
                                  R"({"renderSettings": {"fogEnd": -1}, "objects": []})");
    const Built built =
        BuildDescription(folder, R"({"scenes": ["a", {"name": "b", "file": "second.json"}], "objects": []})");
    EXPECT_EQ(built.run.exitStatus, 1);
    // The end of -1 lies below the default start of 0, so the range fault falls on fogEnd. Its
    // path starts at renderSettings, the root of the second file, with nothing about the scene
    // that refers to it.
    EXPECT_EQ(FaultLinesOf(built.run.errors, folder.Path() + "/second.json"),
              folder.Path() + "/second.json: renderSettings.fogEnd: the fog must end beyond where it starts "
                              "(\"fogEnd\" above \"fogStart\", 0 and 300 unless given)\n");
}

// The sample: the far block sinks into the fog, the point light brightens the ground below it
// in blue, and the directional light leaves the boxes' faces turned from it darker.
TEST(LightingDescription, TheLightingSampleMatchesItsGoldenFrame)
{
    TemporaryFolder folder;
    // Built once ahead of the loop; both device kinds draw from the same data folder.
    const std::string data = kestrum::test::DataFolderOf(folder);
    const ProgramRun built =
        kestrum::test::RunCommand(std::string(KESTRUM_DATAGEN_PROGRAM) + " '" + KESTRUM_SAMPLES_DIR +
                                  "/Lighting/lighting-scene.json' '" + data + "'");
    ASSERT_EQ(built.exitStatus, 0) << built.output;
    for (const kestrum::test::game_runs::DeviceKind& device : kestrum::test::game_runs::kDeviceKinds)
    {
        const std::string name = std::string("lighting-scene-") + device.name;
        SCOPED_TRACE(name);
        RGBA8Image frame;
        const ProgramRun run =
            kestrum::test::game_runs::RunForFrame(folder, data, "refresh 3\nterminate\n", 3, device, name, frame);
        // Asked before anything is read from the frame. The skip returns from the whole test, so
        // the device kinds still to come are not tried either.
        if (kestrum::test::game_runs::HasNoDevice(run))
            GTEST_SKIP() << "no OpenGL ES context on this machine";
        EXPECT_EQ(run.output.find("ERROR"), std::string::npos) << run.output;
        if (frame.pixels.empty())
            continue;
        // Blue minus red is compared between two spots of the ground instead of against fixed
        // colours, so light that falls on both alike largely cancels out. If the spot beside the
        // lamp has 10 more blue than red, the one under it needs more than 50.
        const std::vector<int> underTheLamp = PixelOf(frame, 600, 488);
        const std::vector<int> besideTheLamp = PixelOf(frame, 150, 600);
        EXPECT_GT(underTheLamp[2] - underTheLamp[0], besideTheLamp[2] - besideTheLamp[0] + 40) << "the lamp's blue";
        // Gold has far more red than blue, so the two channels lying within 25 of each other show
        // that the fog has covered it. The pixels are ints, so the difference may be negative
        // before std::abs.
        const std::vector<int> fogged = PixelOf(frame, 500, 250);
        EXPECT_LT(std::abs(fogged[2] - fogged[0]), 25) << "the gold block far in the fog lost its colour";
        // The name carries the device, so each device kind is held against a golden image of its
        // own.
        EXPECT_TRUE(
            MatchesGolden(frame, std::string(KESTRUM_PLAYER_GOLDEN_DIR) + name + ".png", name, GoldenRule::kFiltered));
    }
}
}
