// A scene's baked lightmaps in a description: the builder stores them as the scene's
// LightmapSettings, which the player reads back with the renderers' indices and scale-offsets;
// bad descriptions are fault lines and build nothing.

#include "Runtime/ObjectModel/GameObjects/FindGameObjects.h"
#include "Runtime/ObjectModel/GameObjects/GameObject.h"
#include "Runtime/Player/Lifecycle/PlayerStartup.h"
#include "Runtime/Rendering/Lighting/LightmapSettings.h"
#include "Runtime/Rendering/Renderer.h"
#include "Runtime/Rendering/Textures/Texture2D.h"
#include "Tests/Support/FileSystemTestSupport.h"
#include "Tests/Support/TemporaryFolder.h"
#include "Tests/Tools/LoadedDataFolder.h"
#include "Tests/Tools/SceneLanguageBuilds.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace lightmap_description_tests
{
using kestrum::test::BuildDescription;
using kestrum::test::Built;
using kestrum::test::FaultLinesOf;
using kestrum::test::LoadedDataFolder;
using kestrum::test::TemporaryFolder;

// Both texture assets are made from this one file, so the textures loaded from them differ as
// objects and not in their pixels.
const char kSquareArt[] =
    R"(<svg xmlns="http://www.w3.org/2000/svg" width="8" height="8"><rect width="8" height="8" fill="#808080"/></svg>)";

// The settings go in as raw JSON, unescaped, so a case can pass a value of the wrong type, such as
// [] or {"lightmaps": {}}, while the rest of the description stays valid. The text must itself be
// well-formed JSON, or the case would test the parser instead.
std::string WithLightmaps(const std::string& settings)
{
    return std::string(R"({"scenes": ["a"], "lightmapSettings": )") + settings + R"(,
  "assets": {"Meshes/Quad": {"class": "Mesh", "shape": "quad"},
             "Lightmaps/A": {"class": "Texture2D", "image": "Square.svg"},
             "Lightmaps/B": {"class": "Texture2D", "image": "Square.svg"}},
  "objects": [{"name": "Lit", "components": [{"class": "MeshFilter", "m_Mesh": {"asset": "Meshes/Quad"}},
      {"class": "MeshRenderer", "m_LightmapIndex": 1, "m_LightmapTilingOffset": [0.5, 0.25, 0.5, 0]}]}]})";
}

// Gives an empty string when everything holds, else the reasons. A missing thing that later lines
// would index or dereference returns at once; a wrong value is only added to the failures, so one
// run reports all the wrong values it can reach.
std::string CheckLoadedLightmaps(const std::string& dataFolder)
{
    // This must outlive every pointer taken below, as its destructor shuts the engine down. The
    // first scene is started only once the start-up has succeeded.
    LoadedDataFolder player(dataFolder);
    if (!player.Started() || !PlayerStartFirstScene())
        return "the player did not start on the data folder";
    const LightmapSettings* settings = GetLightmapSettingsIfAny();
    if (settings == nullptr)
        return "the scene has no lightmap settings";
    std::string failures;
    const dynamic_array<LightmapData>& lightmaps = settings->GetLightmaps();
    // Entries 0 and 1 are indexed from here on, so any other count ends the check.
    if (lightmaps.size() != 2)
        return "lightmaps: " + std::to_string(lightmaps.size()) + ", not 2";
    // A dynamic_cast of a null pointer gives null, so a reference that resolves to nothing fails
    // here just as an object of another class does.
    if (dynamic_cast<const Texture2D*>(lightmaps[0].m_Lightmap.Deref()) == nullptr ||
        dynamic_cast<const Texture2D*>(lightmaps[1].m_Lightmap.Deref()) == nullptr)
        failures += "a lightmap is no texture\n";
    if (lightmaps[0].m_Lightmap == lightmaps[1].m_Lightmap)
        failures += "both lightmaps are the same texture\n";
    // The description names Lightmaps/A twice, as the first entry's lightmap and as the second's
    // indirect texture, so both references must resolve to one object.
    if (lightmaps[1].m_IndirectLightmap.Deref() != lightmaps[0].m_Lightmap.Deref())
        failures += "the second lightmap's indirect texture is not the first asset\n";
    if (settings->GetLightmapsMode() != LightmapSettings::kCombinedDirectional)
        failures += "mode " + std::to_string(settings->GetLightmapsMode()) + "\n";
    // The table the draws bind holds a texture for each.
    const auto& ids = settings->GetLightmapTextureIDs();
    // The size is tested first, so the short circuit keeps the indexing in range. An ID of 0
    // counts as no texture, and two different assets must not share an ID.
    if (ids.size() != 2 || ids[0].lightmap == 0 || ids[1].lightmap == 0 || ids[0].lightmap == ids[1].lightmap)
        failures += "the lightmaps' texture IDs were not gathered\n";
    Kestrum::GameObject* object = FindGameObjectByPath("/Lit");
    // The description adds a MeshRenderer and the query asks for its base class. A missing object
    // ends in the same "no renderer" failure as a missing component.
    const Renderer* renderer = object != nullptr ? object->QueryComponent<Renderer>() : nullptr;
    if (renderer == nullptr)
        return failures + "no renderer\n";
    if (renderer->GetLightmapIndex() != 1)
        failures += "renderer index " + std::to_string(renderer->GetLightmapIndex()) + "\n";
    const Vector4f& st = renderer->GetLightmapScaleOffset();
    // Exact comparison is fine here: 0.5, 0.25 and 0 have exact float values, so no rounding can
    // come between the JSON and the loaded scene.
    if (st.x != 0.5f || st.y != 0.25f || st.z != 0.5f || st.w != 0.0f)
        failures += "the renderer's scale-offset was not kept\n";
    return failures;
}

TEST(LightmapDescription, LightmapsReadBackFromTheLoadedScene)
{
    TemporaryFolder folder;
    kestrum::test::WriteWholeFile(folder.Path() + "/Square.svg", kSquareArt);
    const Built built = BuildDescription(
        folder, WithLightmaps(R"({"mode": "CombinedDirectional", "lightmaps": [{"lightmap": {"asset": "Lightmaps/A"}},
            {"lightmap": {"asset": "Lightmaps/B"}, "indirect": {"asset": "Lightmaps/A"}}]})"));
    // The child process needs a finished data folder, so a failed build stops the test here with
    // the builder's errors.
    ASSERT_EQ(built.run.exitStatus, 0) << built.run.errors;
    kestrum::test::ExpectHoldsInChildProcess(&CheckLoadedLightmaps, built.dataFolder, "lightmaps read back");
}

// Each case must exit with status 1, give exactly its fault lines and leave no level0 behind.
TEST(LightmapDescription, BadLightmapSettingsAreFaultLinesAndBuildNothing)
{
    const struct
    {
        const char* name;
        const char* settings;
        // Faults stand in the order they are reported, and one fault does not hide the next. In
        // the case with three bad entries, entry 0 (the number 7) gives one line, entry 1 one for
        // its missing lightmap, and entry 2 two: the unknown key "shade" comes before the bad
        // "lightmap", although the JSON has them the other way round.
        std::vector<std::string> faults;
    } cases[] = {
        {"settings that are no object", "[]", {"lightmapSettings: \"lightmapSettings\" must be an object"}},
        {"an unknown key and mode",
         R"({"bake": true, "mode": "Sideways"})",
         {"lightmapSettings.bake: \"lightmapSettings\" takes lightmaps, mode, realtimeGI",
          "lightmapSettings.mode: must be one of \"NonDirectional\", \"CombinedDirectional\", "
          "\"SeparateDirectional\""}},
        {"lightmaps that are no list",
         R"({"lightmaps": {}})",
         {"lightmapSettings.lightmaps: must be a list of lightmaps"}},
        {"entries without their texture, of a wrong form, or naming no asset",
         R"({"lightmaps": [7, {"indirect": {"asset": "Lightmaps/A"}}, {"lightmap": "Lightmaps/A", "shade": 1}]})",
         {"lightmapSettings.lightmaps[0]: a lightmap must be an object",
          "lightmapSettings.lightmaps[1]: a lightmap needs its \"lightmap\": {\"asset\": PATH}",
          "lightmapSettings.lightmaps[2].shade: a lightmap takes lightmap, indirect",
          "lightmapSettings.lightmaps[2].lightmap: must name a texture asset: {\"asset\": PATH}"}},
        {"lightmaps naming no asset, or an asset that is no texture",
         R"({"lightmaps": [{"lightmap": {"asset": "Nowhere"}}, {"lightmap": {"asset": "Lightmaps/A"},
                                                              "indirect": {"asset": "Meshes/Quad"}}]})",
         {"lightmapSettings.lightmaps[0].lightmap: no asset at \"Nowhere\"",
          "lightmapSettings.lightmaps[1].indirect: a Mesh cannot be held by a field of type PPtr<Texture2D>"}},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        // A new folder for each case, so that a level0 found below can only come from this case's
        // build.
        TemporaryFolder folder;
        kestrum::test::WriteWholeFile(folder.Path() + "/Square.svg", kSquareArt);
        const Built built = BuildDescription(folder, WithLightmaps(c.settings));
        EXPECT_EQ(built.run.exitStatus, 1);
        std::string expected;
        // Each line becomes FOLDER/scene.json: FAULT, for example "FOLDER/scene.json:
        // lightmapSettings.lightmaps: must be a list of lightmaps". The whole text is compared, so
        // an extra, missing or reordered line fails too.
        for (const std::string& fault : c.faults)
            expected += folder.Path() + "/scene.json: " + fault + "\n";
        EXPECT_EQ(FaultLinesOf(built.run.errors, folder.Path() + "/scene.json"), expected);
        EXPECT_FALSE(kestrum::test::Exists(built.dataFolder + "/level0"));
    }
}
}
