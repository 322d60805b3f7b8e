// Realtime GI in a description: the builder stores the scene mapping and the GI switch and writes
// each system's data beside the scene; bad descriptions are fault lines and build nothing.

#include "Runtime/ObjectModel/GameObjects/FindGameObjects.h"
#include "Runtime/ObjectModel/GameObjects/GameObject.h"
#include "Runtime/Player/Lifecycle/PlayerStartup.h"
#include "Runtime/Rendering/Lighting/LightmapSettings.h"
#include "Runtime/Rendering/Renderer.h"
#include "Tests/Support/FileSystemTestSupport.h"
#include "Tests/Support/TemporaryFolder.h"
#include "Tests/Tools/LoadedDataFolder.h"
#include "Tests/Tools/SceneLanguageBuilds.h"

#include <gtest/gtest.h>

#include <dirent.h>

#include <algorithm>
#include <string>
#include <vector>

namespace realtime_gi_scene_tests
{
using kestrum::test::BuildDescription;
using kestrum::test::Built;
using kestrum::test::FaultLinesOf;
using kestrum::test::LoadedDataFolder;
using kestrum::test::TemporaryFolder;

// The argument is spliced in unquoted as the value of "realtimeGI", so it has to be valid JSON by
// itself and may be any kind of value, such as the bare 3 of the first fault case. The scene
// around it stays the same: "/Lit" carries a MeshRenderer, while "/Bare" exists without one, which
// lets a reference fail for its missing renderer and not for its path.
std::string WithRealtimeGI(const std::string& realtime)
{
    return std::string(R"({"scenes": ["Assets/Scenes/Lit.scene"], "lightmapSettings": {"realtimeGI": )") + realtime +
           R"(},
  "assets": {"Meshes/Quad": {"class": "Mesh", "shape": "quad"}},
  "objects": [{"name": "Lit", "components": [{"class": "MeshFilter", "m_Mesh": {"asset": "Meshes/Quad"}},
      {"class": "MeshRenderer"}]}, {"name": "Bare"}]})";
}

// The names of the entries of the folder, none when it cannot be read.
std::vector<std::string> EntriesOf(const std::string& folder)
{
    std::vector<std::string> names;
    if (DIR* dir = opendir(folder.c_str()))
    {
        // Skipping names that start with a dot drops "." and "..", which would otherwise be taken
        // for data subfolders by the nested walk. The order is whatever readdir gives, so callers
        // that compare must sort.
        while (dirent* entry = readdir(dir))
            if (entry->d_name[0] != '.')
                names.push_back(entry->d_name);
        closedir(dir);
    }
    return names;
}

TEST(RealtimeGIScene, TheBuilderWritesEverySystemsDataFilesBesideTheScene)
{
    TemporaryFolder folder;
    // Two systems of resolution 4 fit the atlas of 8 because B is offset: 4 + 4 = 8 on both axes.
    // A's reference names the component and B's only the game object, so both forms have to
    // resolve to the renderer.
    const Built built = BuildDescription(folder, WithRealtimeGI(R"({"atlasSize": 8, "systems": [
        {"name": "A", "resolution": 4, "renderers": [{"ref": "/Lit", "component": "MeshRenderer"}]},
        {"name": "B", "resolution": 4, "atlasOffset": [4, 4], "renderers": [{"ref": "/Lit"}]}]})"));
    ASSERT_EQ(built.run.exitStatus, 0) << built.run.errors;
    const std::string giFolder = built.dataFolder + "/Assets/Scenes/GI/Lit";
    std::vector<std::string> files;
    for (const std::string& sub : EntriesOf(giFolder))
    {
        EXPECT_EQ(sub.size(), 2u) << sub;
        for (const std::string& file : EntriesOf(giFolder + "/" + sub))
        {
            // A file's name repeats its subfolder's two characters at its start. What follows the
            // first 32 characters is kept as the suffix, so 32 characters and ".rsc.neo" leave
            // ".rsc.neo".
            EXPECT_EQ(file.substr(0, 2), sub);
            files.push_back(file.substr(32));
        }
    }
    std::sort(files.begin(), files.end());
    // Listed in sorted order to match the sort above. Each of the six suffixes appears twice, once
    // for each system; systems that shared one set of files would leave six entries and fail.
    const std::vector<std::string> expected = {".caw", ".caw", ".ecm",     ".ecm",     ".iws.neo", ".iws.neo",
                                               ".rgb", ".rgb", ".rsc.neo", ".rsc.neo", ".vis",     ".vis"};
    EXPECT_EQ(files, expected);
}

// Returns the faults as text, empty when the mapping is as described. Conditions that later steps
// rely on return at once; the other checks add a line each, so one run can report several.
std::string CheckLoadedMapping(const std::string& dataFolder)
{
    LoadedDataFolder player(dataFolder);
    // The first scene is started only when the data folder's player has started; the order of the
    // two operands keeps that.
    if (!player.Started() || !PlayerStartFirstScene())
        return "the player did not start on the data folder";
    const LightmapSettings* settings = GetLightmapSettingsIfAny();
    if (settings == nullptr)
        return "the scene has no lightmap settings";
    std::string failures;
    if (settings->GetGISettings().m_EnableRealtimeLightmaps != 0)
        failures += "realtime lightmaps were left on\n";
    const EnlightenSceneMapping& mapping = settings->GetSceneMapping();
    // The counts are checked before anything is indexed: the code below reads the first atlas and
    // the second system and renderer entry.
    if (mapping.m_Systems.size() != 2 || mapping.m_Renderers.size() != 2 || mapping.m_SystemAtlases.size() != 1)
        return failures + "mapping of " + std::to_string(mapping.m_Systems.size()) + " systems, " +
               std::to_string(mapping.m_Renderers.size()) + " renderers\n";
    if (mapping.m_SystemAtlases[0].atlasSize != 8)
        failures += "atlas size " + std::to_string(mapping.m_SystemAtlases[0].atlasSize) + "\n";
    // Renderer entries are stored in one list, and a system names its run by start and length. A's
    // single renderer takes entry 0, so B's run starts at 1 and has length 1.
    const EnlightenSystemInformation& second = mapping.m_Systems[1];
    if (second.atlasOffsetX != 4 || second.atlasOffsetY != 4 || second.rendererIndex != 1 || second.rendererSize != 1)
        failures += "the second system's place or renderers were not kept\n";
    // Both systems hold the same renderer at the same resolution, yet their hashes must still
    // differ.
    if (mapping.m_Systems[0].radiositySystemHash == second.radiositySystemHash)
        failures += "both systems share their data\n";
    Kestrum::GameObject* object = FindGameObjectByPath("/Lit");
    const Renderer* renderer = object != nullptr ? object->QueryComponent<Renderer>() : nullptr;
    // Instance IDs are compared to show that the stored reference resolved to the object in the
    // loaded scene. The null test comes first because the later operands dereference the renderer.
    if (renderer == nullptr || mapping.m_Renderers[1].renderer.GetInstanceID() != renderer->GetInstanceID() ||
        mapping.m_Renderers[1].systemId != 1)
        failures += "the second system's renderer is not the scene's\n";
    // "/Lit" is listed under both systems, so this asks only that some entry is found, not which
    // one. ID 0 stands in when the renderer is missing, which keeps the check from dereferencing
    // null.
    if (mapping.FindRendererInformation(renderer != nullptr ? renderer->GetInstanceID() : 0) == nullptr)
        failures += "the renderer lookup does not find the renderer\n";
    return failures;
}

TEST(RealtimeGIScene, TheMappingAndTheSwitchReadBackFromTheLoadedScene)
{
    TemporaryFolder folder;
    // The switch is given as false so that the loaded setting must read 0; the systems are laid
    // out as in the test above.
    const Built built = BuildDescription(folder, WithRealtimeGI(R"({"atlasSize": 8, "realtimeLightmaps": false,
        "systems": [{"name": "A", "resolution": 4, "renderers": [{"ref": "/Lit", "component": "MeshRenderer"}]},
                    {"name": "B", "resolution": 4, "atlasOffset": [4, 4], "renderers": [{"ref": "/Lit"}]}]})"));
    ASSERT_EQ(built.run.exitStatus, 0) << built.run.errors;
    kestrum::test::ExpectHoldsInChildProcess(&CheckLoadedMapping, built.dataFolder, "the mapping read back");
}

TEST(RealtimeGIScene, BadRealtimeGIDescriptionsAreFaultsAndBuildNothing)
{
    struct Case
    {
        const char* name;
        const char* realtime;
        // In the order the builder prints them, without the description's path, which the loop
        // puts in front.
        std::vector<std::string> faults;
    };
    // Most cases combine several mistakes, so they also show that the builder goes on after a
    // fault. In the third, the first B starts at x = 6 and is 4 wide, reaching 10 in an atlas of
    // 8; the second B gives two faults, its repeated name and its offset.
    const Case cases[] = {
        {"not an object", "3", {"lightmapSettings.realtimeGI: \"realtimeGI\" must be an object"}},
        {"no systems, a bad atlas size and switch, an unknown member",
         R"({"atlasSize": 0, "realtimeLightmaps": 1, "glow": true})",
         {"lightmapSettings.realtimeGI.glow: \"realtimeGI\" takes atlasSize, realtimeLightmaps, systems",
          "lightmapSettings.realtimeGI.atlasSize: must be a whole number from 1 to 4096",
          "lightmapSettings.realtimeGI.realtimeLightmaps: must be true or false",
          "lightmapSettings.realtimeGI: \"realtimeGI\" needs \"systems\": a list of systems"}},
        {"systems without names, resolutions or renderers, named twice, leaving the atlas",
         R"({"atlasSize": 8, "systems": [7, {"resolution": 4, "renderers": [{"ref": "/Lit"}]},
             {"name": "A", "resolution": 0, "renderers": []},
             {"name": "B", "resolution": 4, "atlasOffset": [6, 0], "renderers": [{"ref": "/Lit"}]},
             {"name": "B", "resolution": 4, "atlasOffset": [-1], "renderers": [{"ref": "/Lit"}]}]})",
         {"lightmapSettings.realtimeGI.systems[0]: a system must be an object",
          "lightmapSettings.realtimeGI.systems[1]: a system needs a \"name\" text",
          "lightmapSettings.realtimeGI.systems[2].resolution: must be a whole number from 1 to 256",
          "lightmapSettings.realtimeGI.systems[2]: a system needs \"renderers\": a list of renderer references",
          "lightmapSettings.realtimeGI.systems[3]: the system's lightmap leaves the atlas of 8 texels",
          "lightmapSettings.realtimeGI.systems[4].name: names another system too",
          "lightmapSettings.realtimeGI.systems[4].atlasOffset: must be [x, y] of whole numbers from 0"}},
        {"renderers naming nothing, or a game object without a renderer",
         R"({"atlasSize": 8, "systems": [{"name": "A", "resolution": 4,
             "renderers": [{"ref": "/Nowhere"}, {"ref": "/Bare"}, {"asset": "Meshes/Quad"}]}]})",
         {"lightmapSettings.realtimeGI.systems[0].renderers[0]: no game object at \"/Nowhere\"",
          "lightmapSettings.realtimeGI.systems[0].renderers[1]: a GameObject cannot be held by a field of type "
          "PPtr<Renderer>",
          "lightmapSettings.realtimeGI.systems[0].renderers[2]: a Mesh cannot be held by a field of type "
          "PPtr<Renderer>"}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // A new folder for each case, so a scene file left by another case cannot affect the check
        // for "level0".
        TemporaryFolder folder;
        const Built built = BuildDescription(folder, WithRealtimeGI(c.realtime));
        EXPECT_EQ(built.run.exitStatus, 1);
        std::string expected;
        for (const std::string& fault : c.faults)
            expected += folder.Path() + "/scene.json: " + fault + "\n";
        // The whole text is compared, so a missing, additional or reordered fault line fails the
        // case.
        EXPECT_EQ(FaultLinesOf(built.run.errors, folder.Path() + "/scene.json"), expected);
        EXPECT_FALSE(kestrum::test::Exists(built.dataFolder + "/level0"));
    }
}
}
