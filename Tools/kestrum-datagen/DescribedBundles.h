#pragma once

#include <rapidjson/document.h>

#include <map>
#include <string>
#include <vector>

class AssetBundle;
class DataFolderWriter;
class DescriptionFaults;
class Object;

// The description's "bundles": {"NAME": ["Heroes/Knight", "Prefabs/Hero", ...]}, each a list of
// paths of the description's assets and prefabs that go into the asset bundle NAME instead of the
// first scene's assets. A bundle is an archive at "Raw/NAME" of the data folder (where
// Application.streamingAssetsPath points) holding one serialized file, "CAB-NAME", with the
// bundle's AssetBundle object at local identifier 1: its container lists each path with the
// objects to load ahead of it (the asset and all it reaches), and the bundle loader finds an asset
// by the last part of its path ("Knight").
//
// What a bundle's asset reaches must lie in the same bundle, the built-in resources (the engine's
// shaders, the sprite material, the built-in font) or the scripts of the player's managers; a
// reference to anything else is refused, as is any reference into a bundle from outside it (its
// objects exist only while it is loaded). A path names one bundle at most, never one under
// "Resources/", and NAME is a plain file name.
class DescribedBundles
{
public:
    // Reads the bundles (a missing "bundles" is none) and places each bundle's AssetBundle object;
    // assets and prefabs are not known yet, so the paths are checked by Complete.
    DescribedBundles(const rapidjson::Value* bundles, DataFolderWriter& writer, DescriptionFaults& faults);

    // The serialized file of the bundle that holds the path; null when none does.
    const char* FileOf(const std::string& path) const;

    // Once every asset and object is made and filled: each listed path must name something made
    // (found through the lookup); fills each bundle's container and preload table and checks what
    // its assets reach. Faults are recorded.
    template<class FindMade>
    void Complete(const FindMade& findMade)
    {
        for (Bundle& bundle : m_Bundles)
            for (size_t i = 0; i < bundle.paths.size(); ++i)
                AddEntry(bundle, i, findMade(bundle.paths[i]));
    }

    // Writes every bundle's archive; false with the writer's error.
    bool Write(DataFolderWriter& writer) const;

private:
    struct Bundle
    {
        std::string name;
        std::string file;
        std::vector<std::string> paths;
        AssetBundle* object = nullptr;
    };

    void AddEntry(Bundle& bundle, size_t index, Object* made);

    DataFolderWriter& m_Writer;
    DescriptionFaults& m_Faults;
    std::vector<Bundle> m_Bundles;
    // Path -> index of its bundle.
    std::map<std::string, size_t> m_BundleOfPath;
};
