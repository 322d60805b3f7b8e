// The builder's shared asset files: a scene's load reads the whole of its shared file, so each asset
// lies in the shared file of the first scene (in build order) that reaches it, through references
// of any depth, and one that no scene reaches lies in the resources file, loaded only when referred to.
#include "Runtime/ObjectModel/Objects/Object.h"
#include "Runtime/Serialization/Persistence/PersistentManager.h"
#include "Tests/Support/TemporaryFolder.h"
#include "Tests/Tools/LoadedDataFolder.h"
#include "Tests/Tools/SceneLanguageBuilds.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

using namespace kestrum::test;

namespace scene_asset_grouping
{
const char kArt[] =
    R"(<svg xmlns="http://www.w3.org/2000/svg" width="8" height="8"><rect width="8" height="8" fill="#c03060"/></svg>)";

// Scene a draws the quad; scene b the disc and the quad, through a material over a texture; scene c
// the disc again. The spare mesh is drawn by no scene.
const char kScenes[] = R"({"scenes": ["a", {"name": "b", "file": "b.json"}, {"name": "c", "file": "c.json"}],
  "objects": [{"name": "Board", "components": [{"class": "MeshFilter", "m_Mesh": {"asset": "Quad"}}]}],
  "assets": {
    "Quad": {"class": "Mesh", "shape": "quad"},
    "Disc": {"class": "Mesh", "shape": "quad"},
    "Spare": {"class": "Mesh", "shape": "quad"},
    "Banner": {"class": "Texture2D", "image": "banner.svg"},
    "Look.mat": {"class": "Material", "shader": "Sprites/Default",
                 "properties": {"_MainTex": {"asset": "Banner"}}}}})";
const char kSceneB[] = R"({"objects": [{"name": "Plate", "components": [
    {"class": "MeshFilter", "m_Mesh": {"asset": "Disc"}},
    {"class": "MeshRenderer", "m_Materials": [{"asset": "Look.mat"}]}]},
  {"name": "Board", "components": [{"class": "MeshFilter", "m_Mesh": {"asset": "Quad"}}]}]})";
const char kSceneC[] =
    R"({"objects": [{"name": "Plate", "components": [{"class": "MeshFilter", "m_Mesh": {"asset": "Disc"}}]}]})";

// The classes and names of a file's objects, sorted, each "Class Name".
std::string ObjectsOfFile(const char* file)
{
    PersistentManager& manager = *GetPersistentManager();
    dynamic_array<int64_t> identifiers(MemoryLabel::TempAlloc);
    manager.GetAllLocalIdentifiers(file, identifiers);
    std::vector<std::string> names;
    for (const int64_t identifier : identifiers)
    {
        Object* object = manager.LoadObject(manager.GetInstanceIDFromPathAndFileID(file, identifier));
        names.push_back(object == nullptr ? std::string("(not loaded)")
                                          : std::string(object->GetClassName()) + " " + object->GetName());
    }
    std::sort(names.begin(), names.end());
    std::string text;
    for (const std::string& name : names)
        text += (text.empty() ? "" : ", ") + name;
    return text;
}

std::string CheckGrouping(const std::string& dataFolder)
{
    LoadedDataFolder player(dataFolder);
    if (!player.Started())
        return "the player did not start on the data folder";
    const struct
    {
        const char* file;
        const char* objects;
    } rows[] = {
        {"sharedobjects0.assets", "Mesh assets.Quad"},
        {"sharedobjects1.assets", "Material assets.Look.mat, Mesh assets.Disc, Texture2D assets.Banner"},
        {"sharedobjects2.assets", ""},
        {"resources.assets", "Mesh assets.Spare"},
    };
    std::string failures;
    for (const auto& row : rows)
    {
        const std::string objects = ObjectsOfFile(row.file);
        if (objects != row.objects)
            failures += std::string(row.file) + ": expected [" + row.objects + "], holds [" + objects + "]\n";
    }
    return failures;
}

TEST(SceneAssetGroupingDeathTest, EachAssetLiesWithTheFirstSceneThatReachesItAndOneNoSceneReachesWithTheResources)
{
    TemporaryFolder folder;
    WriteWholeFile(folder.Path() + "/banner.svg", kArt);
    WriteWholeFile(folder.Path() + "/b.json", kSceneB);
    WriteWholeFile(folder.Path() + "/c.json", kSceneC);
    const Built built = BuildDescription(folder, kScenes);
    ASSERT_EQ(built.run.exitStatus, 0) << built.run.errors;
    ExpectHoldsInChildProcess(CheckGrouping, built.dataFolder, "the assets are grouped by scene");
}
}
