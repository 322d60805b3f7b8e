#pragma once

#include "Runtime/AssetBundles/AssetBundle.h"
#include "Tools/kestrum-datagen/SceneDescription.h"

#include <rapidjson/document.h>

#include <map>
#include <set>
#include <string>
#include <vector>

class DataFolderWriter;
class DescriptionFaults;
class Object;
class PreloadData;

// The description's "bundles", each an asset bundle at "Raw/NAME" of the data folder (where
// Application.streamingAssetsPath points):
//   "NAME": ["Heroes/Knight", "Prefabs/Hero", ...]       paths of the description's assets and
//                                                       prefabs that go into the bundle instead of
//                                                       the first scene's assets
//   "NAME": {"assets": [...], "mainAsset": "Heroes/Knight"}   the same, with the bundle's main asset
//   "NAME": {"scenes": [{"name": "Arena", "file": "Scenes/Arena.json"}]}   a bundle of scenes, each
//                                                       described in a file of its own; the player
//                                                       loads one by name once the bundle is loaded
// A bundle of assets is an archive holding one serialized file, "CAB-NAME", with the bundle's
// AssetBundle object at local identifier 1: its container lists each path with the objects to
// load ahead of it (the asset and all it reaches), and the bundle loader finds an asset by the last
// part of its path ("Knight"). An audio clip's samples lie in the archive's "CAB-NAME.resS".
// A bundle of scenes holds, per scene S, "BuildPlayer-S.sharedAssets" (its preload data at local
// identifier 1, and in the first scene's the AssetBundle object at 2, whose container lists the
// scenes by name) and "BuildPlayer-S" with the scene's objects.
//
// What a bundle reaches must lie in the same bundle, in another bundle (which the bundle then
// depends on: it is loaded first), the built-in resources (the engine's shaders, the sprite
// material, the built-in font) or the scripts of the player's managers; a reference to anything
// else is refused, as is any reference into a bundle from outside the bundles (its objects exist
// only while it is loaded). A path names one bundle at most, never one under "Resources/", and NAME
// and a scene's name are plain file names.
class DescribedBundles
{
public:
    // A scene of a bundle of scenes, whose objects the builder places in its file.
    struct Scene
    {
        std::string name;
        std::string fileName;
        SceneFileDescription description;
    };

    // Reads the bundles (a missing "bundles" is none), reads their scene files from the
    // description's folder and places each bundle's AssetBundle object; assets and prefabs are not
    // known yet, so the paths are checked by Complete.
    DescribedBundles(const SceneDescription& description, DataFolderWriter& writer, DescriptionFaults& faults);

    // The serialized file of the bundle that holds the path; null when none does.
    const char* FileOf(const std::string& path) const;
    // Every bundle's scenes, bundle by bundle in name order.
    std::vector<const Scene*> Scenes() const;

    // Once every asset and object is made and filled: each listed path must name something made
    // (found through the lookup); fills each bundle's container, main asset, preload tables and
    // dependencies and checks what its assets and scenes reach. Faults are recorded.
    template<class FindMade>
    void Complete(const FindMade& findMade)
    {
        for (Bundle& bundle : m_Bundles)
        {
            for (size_t i = 0; i < bundle.paths.size(); ++i)
                AddEntry(bundle, i, findMade(bundle.paths[i]));
            if (!bundle.mainAsset.empty())
                SetMainAsset(bundle, findMade(bundle.mainAsset));
            for (size_t i = 0; i < bundle.scenes.size(); ++i)
                AddScene(bundle, i);
        }
        CheckDependencyOrder();
    }

    // Writes every bundle's archive; false with the writer's error.
    bool Write(DataFolderWriter& writer) const;

private:
    struct Bundle
    {
        std::string name;
        std::string path;
        // The files of its archive, the first holding the AssetBundle object.
        std::vector<std::string> files;
        std::vector<std::string> paths;
        // Where the paths are listed, for their faults.
        std::string assetsPath;
        std::string mainAsset;
        std::vector<Scene> scenes;
        // Per scene, its preload data.
        std::vector<PreloadData*> scenePreloads;
        AssetBundle* object = nullptr;
        std::set<std::string> dependencies;
    };

    // {"assets", "mainAsset"} or {"scenes"}.
    void ReadObjectForm(Bundle& bundle, const rapidjson::Value& value, const SceneDescription& description);
    void ReadAssets(Bundle& bundle, const rapidjson::Value& list, const std::string& path);
    void ReadScenes(Bundle& bundle, const rapidjson::Value& list, const std::string& path,
                    const SceneDescription& description);
    // Places the bundle's objects and seals its files.
    void Place(Bundle& bundle);
    // Appends what the object reaches to the bundle's preload table; false (the table as it was)
    // after recording a reach outside the bundle, its dependencies and what is always loaded.
    // Sorts an object that the bundle's contents reach: one of another bundle adds that bundle to
    // the dependencies; one outside every bundle (and not loaded always) is described for the fault,
    // as "the <class> \"<name>\" of <file>"; the bundle's own and the always-loaded give "".
    std::string SortReached(const Bundle& bundle, int32_t instanceID, std::set<std::string>& dependencies) const;
    bool AddReached(Bundle& bundle, const Object& made, const std::string& path, const std::string& held,
                    AssetBundle::AssetInfo& info);
    void AddEntry(Bundle& bundle, size_t index, Object* made);
    void SetMainAsset(Bundle& bundle, Object* made);
    void AddScene(Bundle& bundle, size_t index);
    // The bundle whose files hold the file; null for a file of no bundle.
    const Bundle* BundleOfFile(const std::string& file) const;
    // A bundle that depends on itself, through others, can never load after what it needs.
    void CheckDependencyOrder();

    DataFolderWriter& m_Writer;
    DescriptionFaults& m_Faults;
    std::vector<Bundle> m_Bundles;
    // Path -> index of its bundle.
    std::map<std::string, size_t> m_BundleOfPath;
};
