// Lens flares in a description: the builder stores a flare asset's texture, layout, fog switch and
// elements, a light's flare and the scene's flare settings, which read back once the player loads
// the scene, where the light's flare is registered with the flare manager; bad flares are fault
// lines and build nothing. The flare sample draws the lamp's flare and hides the one behind a wall.

#include "Runtime/ObjectModel/GameObjects/FindGameObjects.h"
#include "Runtime/ObjectModel/GameObjects/GameObject.h"
#include "Runtime/Player/Lifecycle/PlayerStartup.h"
#include "Runtime/Rendering/Camera/Camera.h"
#include "Runtime/Rendering/Flares/Flare.h"
#include "Runtime/Rendering/Flares/FlareLayer.h"
#include "Runtime/Rendering/Flares/FlareManager.h"
#include "Runtime/Rendering/Lighting/Light.h"
#include "Runtime/Rendering/Lighting/RenderSettings.h"
#include "Runtime/Rendering/Textures/Texture.h"
#include "Tests/Support/FileSystemTestSupport.h"
#include "Tests/Support/GoldenImage.h"
#include "Tests/Support/TemporaryFolder.h"
#include "Tests/Tools/GameRuns.h"
#include "Tests/Tools/LoadedDataFolder.h"
#include "Tests/Tools/ProgramRuns.h"
#include "Tests/Tools/SceneLanguageBuilds.h"

#include <gtest/gtest.h>

#include <cmath>
#include <sstream>
#include <string>
#include <vector>

namespace flare_description_tests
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

// An 8 x 4 texture for the flares of the descriptions below.
const char kFlareArt[] = R"(<svg xmlns="http://www.w3.org/2000/svg" width="8" height="4"><rect width="8" height="4"
  fill="#ffffff"/></svg>)";

// The first element sets all eleven numbers that ElementOf prints to something other than their
// defaults, so a member that is not read shows up as a difference. Its image 3 is also the last
// one that texture layout 3 allows. The second element is empty and must come back with the
// defaults. Torch has an explicit null flare, the counterpart to Lamp's registered one.
const char kFlaredDescription[] = R"({"scenes": ["a"],
  "renderSettings": {"flareStrength": 0.5, "flareFadeSpeed": 12},
  "assets": {
    "Textures/Flare": {"class": "Texture2D", "image": "flare.svg"},
    "Flares/Lamp": {"class": "Flare", "texture": {"asset": "Textures/Flare"}, "textureLayout": 3, "useFog": false,
                    "elements": [{"image": 3, "position": 1.5, "size": 20, "color": [0.25, 0.5, 0.75, 0.5],
                                  "useLightColor": false, "rotate": true, "zoom": true, "fade": false},
                                 {}]}},
  "objects": [
    {"name": "Eye", "camera": {}, "components": [{"class": "FlareLayer"}]},
    {"name": "Lamp", "position": [0, 0, 5], "light": {"type": "Point", "flare": {"asset": "Flares/Lamp"}}},
    {"name": "Torch", "light": {"type": "Spot", "flare": null}}]})";

// Turns numbers into one comparable text, separated by single spaces. Rounding to three decimals
// removes the noise of floats widened to double: 0.1f arrives as 0.100000001... and prints as
// "0.1". Whole values print without a decimal point, so 8.0 becomes "8".
std::string FlareNumbers(const std::vector<double>& values)
{
    std::ostringstream text;
    for (size_t i = 0; i < values.size(); ++i)
        text << (i == 0 ? "" : " ") << std::round(values[i] * 1000.0) / 1000.0;
    return text.str();
}

// The element's image, position, size, colour and its four flags.
std::string ElementOf(const Flare* flare, size_t index)
{
    // A missing flare or element gives a text that matches no expected row, so the check reports
    // it instead of reading through a null pointer or past the list.
    if (flare == nullptr || index >= flare->GetElements().size())
        return "(no element)";
    const FlareElement& e = flare->GetElements()[index];
    // The casts are needed because a braced list of double refuses the narrowing conversion from
    // an integer or a flag; the float members widen without one. Flags come out as 1 or 0.
    return FlareNumbers({double(e.imageIndex), e.position, e.size, e.color.r, e.color.g, e.color.b, e.color.a,
                         double(e.useLightColor), double(e.rotate), double(e.zoom), double(e.fade)});
}

// The flare's element count, texture layout, fog switch and its texture's size.
std::string FlareOf(const Flare* flare)
{
    if (flare == nullptr)
        return "(no flare)";
    const Texture* texture = flare->GetTexture();
    // For the lamp this gives "2 3 0 8 4": two elements, layout 3, fog off, and a texture 8 wide
    // and 4 high. Without a texture the same flare would read "2 3 0 (no texture)".
    return FlareNumbers(
               {double(flare->GetElements().size()), double(flare->GetTextureLayout()), double(flare->GetUseFog())}) +
           (texture != nullptr ? " " + FlareNumbers({double(texture->GetDataWidth()), double(texture->GetDataHeight())})
                               : " (no texture)");
}

// Returns null both when no object has the path and when the object has no light, so callers test
// one pointer.
const Light* LightAt(const char* path)
{
    Kestrum::GameObject* object = FindGameObjectByPath(path);
    return object != nullptr ? object->QueryComponent<Light>() : nullptr;
}

// The flare the light registered with the manager: its asset and whether its slot is used.
const Flare* RegisteredFlareOf(const Light* light)
{
    const FlareManager* flares = GetFlareManagerIfAny();
    // The sign is tested before the cast, so only handles from 0 up are turned into an index. A
    // light without a registered flare has the handle -1.
    if (light == nullptr || flares == nullptr || light->GetFlareHandle() < 0 ||
        static_cast<size_t>(light->GetFlareHandle()) >= flares->GetFlares().size())
        return nullptr;
    const FlareEntry& entry = flares->GetFlares()[static_cast<size_t>(light->GetFlareHandle())];
    // A handle within the range is not enough: the slot it points to must also be in use,
    // otherwise the light counts as having no flare.
    return entry.used != 0 ? entry.flare.Deref() : nullptr;
}

// Loads the built data and compares what the running player holds with the description. It returns
// the mismatches, one per line, and an empty string when all rows agree. A failed start returns
// early, since none of the lookups below would mean anything.
std::string CheckDescribedFlares(const std::string& dataFolder)
{
    LoadedDataFolder player(dataFolder);
    if (!player.Started() || !PlayerStartFirstScene())
        return "the player did not start on the data folder";
    const RenderSettings* settings = GetRenderSettingsIfAny();
    const Light* lamp = LightAt("/Lamp");
    const Flare* flare = RegisteredFlareOf(lamp);
    Kestrum::GameObject* eye = FindGameObjectByPath("/Eye");
    const Camera* camera = eye != nullptr ? eye->QueryComponent<Camera>() : nullptr;
    const FlareManager* flares = GetFlareManagerIfAny();
    // Testing the flare alone is enough here: RegisteredFlareOf gives a non-null result only after
    // it has found the light, the manager and a handle within the list, so the dereferences and
    // the index hold.
    const FlareEntry* entry =
        flare != nullptr ? &flares->GetFlares()[static_cast<size_t>(lamp->GetFlareHandle())] : nullptr;
    // Both sides of a row are text, so numbers, handles and missing objects are compared in the
    // same way. Each actual value guards its own pointers and falls back to a text in parentheses.
    // The visibility row turns a pointer test into "1" or "0".
    const struct
    {
        const char* kind;
        std::string expected;
        std::string actual;
    } rows[] = {
        {"the flare settings", "0.5 12",
         settings != nullptr ? FlareNumbers({settings->GetFlareStrength(), settings->GetFlareFadeSpeed()})
                             : "(no settings)"},
        {"the lamp's flare: two elements, layout 3, no fog, its 8 x 4 texture", "2 3 0 8 4", FlareOf(flare)},
        {"an element with every member", "3 1.5 20 0.25 0.5 0.75 0.5 0 1 1 0", ElementOf(flare, 0)},
        {"an element with none: an element's defaults", "0 0 10 1 1 1 1 1 0 0 1", ElementOf(flare, 1)},
        {"the entry takes the settings' strength and fade speed", "0.5 12",
         entry != nullptr ? FlareNumbers({entry->brightness, entry->fadeSpeed}) : "(no entry)"},
        {"a light whose flare is null registers none", "-1",
         LightAt("/Torch") != nullptr ? std::to_string(LightAt("/Torch")->GetFlareHandle()) : "(no light)"},
        {"the camera's flare layer gives it a visibility per flare", "1",
         camera != nullptr && flares != nullptr && eye->QueryComponent<FlareLayer>() != nullptr
             ? std::to_string(flares->GetVisibility(*camera) != nullptr)
             : "(no camera with a flare layer)"},
    };
    std::string failures;
    // The loop goes on after a mismatch, so one run names all the rows that differ.
    for (const auto& row : rows)
    {
        if (row.actual != row.expected)
            failures += std::string(row.kind) + ": \"" + row.actual + "\", not \"" + row.expected + "\"\n";
    }
    return failures;
}

TEST(FlareDescription, AFlareAndTheLightCarryingItReadBackFromTheLoadedScene)
{
    TemporaryFolder folder;
    // The image has to be in place before the build, because the description names flare.svg as
    // the texture's source.
    kestrum::test::WriteWholeFile(folder.Path() + "/flare.svg", kFlareArt);
    const Built built = BuildDescription(folder, kFlaredDescription);
    ASSERT_EQ(built.run.exitStatus, 0) << built.run.errors;
    // The check starts a player, whose managers are reached through global getters; in a child
    // process that state stays out of the other tests.
    kestrum::test::ExpectHoldsInChildProcess(&CheckDescribedFlares, built.dataFolder, "flares read back");
}

TEST(FlareDescription, BadFlaresAreFaultLinesAndBuildNothing)
{
    const struct
    {
        const char* name;
        // JSON for the asset Flares/F, inserted into the description as it stands.
        const char* flare;
        // JSON for the flare of the one light; "null" keeps the light out of the cases that are
        // about the asset.
        const char* light;
        // The faults in the order they must be printed, without the file's path. That order is not
        // always the order of the text: the unknown member glow is written last in its element but
        // reported first. With layout 66 refused, image 9 gets no fault of its own. With layout 1,
        // image 10 is accepted as the last of eleven.
        std::vector<std::string> faults;
    } cases[] = {
        {"a flare without texture or elements",
         R"({"class": "Flare"})",
         "null",
         {"assets.Flares/F: a flare needs its \"texture\": {\"asset\": PATH} of a texture",
          "assets.Flares/F: a flare needs its \"elements\": a list of 1 to 64"}},
        {"a texture that is no texture, no elements at all",
         R"({"class": "Flare", "texture": {"asset": "Meshes/Quad"}, "elements": []})",
         "null",
         {"assets.Flares/F.texture: a Mesh cannot be held by a field of type PPtr<Texture>",
          "assets.Flares/F.elements: must be a list of 1 to 64 elements"}},
        {"a texture that names nothing, elements that are no list",
         R"({"class": "Flare", "texture": {"asset": "Textures/Missing"}, "elements": {"image": 0}})",
         "null",
         {"assets.Flares/F.texture: no asset at \"Textures/Missing\"",
          "assets.Flares/F.elements: must be a list of 1 to 64 elements"}},
        {"a layout out of range, a fog switch that is no flag",
         R"({"class": "Flare", "texture": {"asset": "Textures/Flare"}, "textureLayout": 66, "useFog": 1,
             "elements": [{"image": 9}]})",
         "null",
         {"assets.Flares/F.textureLayout: must be a whole number from 0 to 65",
          "assets.Flares/F.useFog: must be true or false"}},
        {"images past the layout's last one",
         R"({"class": "Flare", "texture": {"asset": "Textures/Flare"}, "textureLayout": 3,
             "elements": [{"image": 3}, {"image": 4}, {"image": -1}]})",
         "null",
         {"assets.Flares/F.elements[1].image: must be a whole number from 0 to 3: texture layout 3 cuts its texture "
          "into 4 images",
          "assets.Flares/F.elements[2].image: must be a whole number from 0 to 3: texture layout 3 cuts its texture "
          "into 4 images"}},
        {"layout 0 has five images, layout 1 eleven",
         R"({"class": "Flare", "texture": {"asset": "Textures/Flare"}, "elements": [{"image": 5}]})",
         "null",
         {"assets.Flares/F.elements[0].image: must be a whole number from 0 to 4: texture layout 0 cuts its texture "
          "into 5 images"}},
        {"bad element members and an unknown one",
         R"({"class": "Flare", "texture": {"asset": "Textures/Flare"}, "textureLayout": 1,
             "elements": [{"image": 10, "position": "far", "size": 0, "color": [1, 2, 0], "rotate": "yes",
                           "glow": 1}, 7]})",
         "null",
         {"assets.Flares/F.elements[0].glow: a flare element takes image, position, size, color, useLightColor, "
          "rotate, zoom, fade",
          "assets.Flares/F.elements[0].position: must be a number",
          "assets.Flares/F.elements[0].size: must be a number above 0",
          "assets.Flares/F.elements[0].color: must be a colour, [r, g, b] or [r, g, b, a] from 0 to 1",
          "assets.Flares/F.elements[0].rotate: must be true or false",
          "assets.Flares/F.elements[1]: a flare element must be an object"}},
        {"a light's flare that is no flare",
         R"({"class": "Flare", "texture": {"asset": "Textures/Flare"}, "elements": [{}]})",
         R"({"asset": "Textures/Flare"})",
         {"objects[0].light.m_Flare: a Texture2D cannot be held by a field of type PPtr<Flare>"}},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        // Each case gets its own folder, so the check for level0 cannot see the result of another
        // case.
        TemporaryFolder folder;
        kestrum::test::WriteWholeFile(folder.Path() + "/flare.svg", kFlareArt);
        // The fixed part describes a real texture and a real mesh, so a case can name an existing
        // asset of the wrong class as well as a path that leads nowhere. The closing "}}]}" ends
        // the light, its object, the object list and the whole description.
        const Built built = BuildDescription(
            folder, std::string(R"({"scenes": ["a"], "assets": {"Textures/Flare": {"class": "Texture2D", "image": )"
                                R"("flare.svg"}, "Meshes/Quad": {"class": "Mesh", "shape": "quad"}, "Flares/F": )") +
                        c.flare + R"(}, "objects": [{"name": "L", "light": {"type": "Point", "flare": )" + c.light +
                        "}}]}");
        EXPECT_EQ(built.run.exitStatus, 1);
        std::string expected;
        for (const std::string& fault : c.faults)
            expected += folder.Path() + "/scene.json: " + fault + "\n";
        // Comparing the whole text fixes the number and order of the faults, so an additional or
        // missing line fails as well.
        EXPECT_EQ(FaultLinesOf(built.run.errors, folder.Path() + "/scene.json"), expected);
        EXPECT_FALSE(kestrum::test::Exists(built.dataFolder + "/level0"));
    }
}

TEST(FlareDescription, BadFlareSettingsAreFaultLines)
{
    TemporaryFolder folder;
    // Both values sit outside their ranges: strength 2 is above the upper end of 1, and a fade
    // speed of 0 is refused because its lower bound is exclusive. Both faults are expected from a
    // single run, so reading must go on after the first.
    const Built built = BuildDescription(
        folder, R"({"scenes": ["a"], "renderSettings": {"flareStrength": 2, "flareFadeSpeed": 0}, "objects": []})");
    EXPECT_EQ(built.run.exitStatus, 1);
    EXPECT_EQ(FaultLinesOf(built.run.errors, folder.Path() + "/scene.json"),
              folder.Path() + "/scene.json: renderSettings.flareStrength: must be a number from 0 to 1\n" +
                  folder.Path() + "/scene.json: renderSettings.flareFadeSpeed: must be a number above 0\n");
}

// The sample's lamp stands in view: its flare's glow sits on it and its ring out towards the view's
// centre, each in its element's colour times the lamp's warm light. A second lamp stands behind a
// wall with a box collider: the occlusion ray hits the wall, so that lamp's flare, which would
// brighten the wall where the lamp stands behind it, is not drawn.
TEST(FlareDescription, TheFlareSampleDrawsTheLampsFlareAndHidesTheOneBehindTheWall)
{
    TemporaryFolder folder;
    const std::string data = kestrum::test::DataFolderOf(folder);
    // The single quotes keep a path with spaces together as one argument.
    const ProgramRun built = kestrum::test::RunCommand(
        std::string(KESTRUM_DATAGEN_PROGRAM) + " '" + KESTRUM_SAMPLES_DIR + "/Flares/flare-scene.json' '" + data + "'");
    ASSERT_EQ(built.exitStatus, 0) << built.output;
    for (const kestrum::test::game_runs::DeviceKind& device : kestrum::test::game_runs::kDeviceKinds)
    {
        const std::string name = std::string("flare-scene-") + device.name;
        SCOPED_TRACE(name);
        RGBA8Image frame;
        const ProgramRun run =
            kestrum::test::game_runs::RunForFrame(folder, data, "refresh 8\nterminate\n", 6, device, name, frame);
        // The skip returns from the whole test, so no further device kind is tried after it.
        if (kestrum::test::game_runs::HasNoDevice(run))
            GTEST_SKIP() << "no OpenGL ES context on this machine";
        EXPECT_EQ(run.output.find("ERROR"), std::string::npos) << run.output;
        // The pixel checks below need an image to sample.
        if (frame.pixels.empty())
            continue;
        const std::vector<int> glow = PixelOf(frame, 312, 272);
        EXPECT_GT(glow[0], 240) << "the glow on the lamp";
        // Index 0 is red and index 2 is blue. With red at 250, blue may be 189 at most.
        EXPECT_GT(glow[0], glow[2] + 60) << "in the lamp's warm colour";
        // Green must lead both red and blue by more than 30, which separates the ring from the
        // lamp's own warm colour.
        const std::vector<int> ring = PixelOf(frame, 460, 302);
        EXPECT_GT(ring[1], ring[0] + 30) << "the ring in its green";
        EXPECT_GT(ring[1], ring[2] + 30) << "the ring in its green";
        // Two points of the wall are compared with each other, so the test needs no fixed wall
        // colour: a flare drawn over one of them would make them differ.
        EXPECT_EQ(PixelOf(frame, 690, 350), PixelOf(frame, 820, 330))
            << "the wall in front of the hidden lamp is its plain colour";
        EXPECT_TRUE(
            MatchesGolden(frame, std::string(KESTRUM_PLAYER_GOLDEN_DIR) + name + ".png", name, GoldenRule::kFiltered));
    }
}
}
