/*
 * Reads the description's bundles, lays out their files, and fills their tables once the objects
 * they hold exist. The constructor parses each bundle, then makes and places its bundle object, so
 * FileOf and Scenes can tell where assets and scenes belong. AddEntry, SetMainAsset and AddScene
 * later follow the references of the made objects, fill the preload lists and gather the names of
 * other bundles they need. CheckDependencyOrder must come after all of those calls, since it
 * copies the gathered names into the bundle objects and looks for circles. Write then packs each
 * bundle's files into one archive.
 */
#include "Tools/kestrum-datagen/DescribedBundles.h"

#include "Runtime/CoreServices/Utilities/PathNameUtility.h"
#include "Runtime/ObjectModel/Objects/PPtr.h"
#include "Runtime/Serialization/Lifetime/CollectReferencedObjects.h"
#include "Runtime/Serialization/Resources/BuiltinResourceManager.h"
#include "Runtime/Serialization/Resources/GlobalManagers.h"
#include "Runtime/Serialization/Resources/PreloadData.h"
#include "Tools/kestrum-datagen/DataFolderWriter.h"
#include "Tools/kestrum-datagen/DescribedReferences.h"
#include "Tools/kestrum-datagen/DescriptionFaults.h"
#include "Tools/kestrum-datagen/DescriptionFiles.h"
#include "Tools/kestrum-datagen/GameDataAssets.h"

#include <algorithm>
#include <cctype>

namespace
{
constexpr char kBundlesKey[] = "bundles";
// Where the player's streaming assets are, under the data folder.
constexpr char kBundleFolder[] = "Raw/";
// The bundle loader looks for the bundle object here in the bundle's first file: after the preload
// data in a bundle of scenes.
constexpr int64_t kBundleObjectLocalIdentifier = 1;
constexpr int64_t kSceneBundleObjectLocalIdentifier = 2;
constexpr int64_t kScenePreloadLocalIdentifier = 1;
// The player mounts a bundle's files under this prefix and the bundle's folder: "CAB-NAME/" for a
// bundle of assets, "BuildPlayer-FIRST/" (its first scene's) for one of scenes; a scene S is loaded
// from "BuildPlayer-S" there.
constexpr char kArchivePrefix[] = "archive:/";
constexpr char kSceneFilePrefix[] = "BuildPlayer-";
constexpr char kSceneAssetsSuffix[] = ".sharedAssets";

// Letters, digits, '.', '_' and '-', not starting with '.': the name becomes a file's name.
bool IsPlainFileName(const std::string& name)
{
    // The empty test comes first, so name[0] is read only when there is a character. With these
    // rules "ui.main-1" passes, while ".ui" and "ui/main" do not.
    if (name.empty() || name[0] == '.')
        return false;
    for (const char c : name)
        if (!std::isalnum(static_cast<unsigned char>(c)) && c != '.' && c != '_' && c != '-')
            return false;
    return true;
}

// Gathers every object an object refers to, directly or through others, whatever kind of reference
// (a sprite's texture is not a strong one, yet loading the sprite needs it).
class EveryReferenceCollector : public GenerateIDFunctor
{
public:
    // The set belongs to the caller and must outlive the collector. Using one collector for
    // several starting objects gathers their union, as AddScene does.
    explicit EveryReferenceCollector(InstanceIDSet& set) : m_Set(set) {}

    int32_t GenerateInstanceID(int32_t instanceID, uint32_t) override
    {
        // The object is inserted before its references are followed, which ends the recursion on
        // circles: when A refers to B and B back to A, the second visit to A finds it in the set
        // and returns. References that lead to no object are left out of the set.
        Object* object = PPtr<Object>(instanceID).Deref();
        if (object == nullptr || !m_Set.insert(instanceID).second)
            return instanceID;
        // The remapper hands each reference it meets back to this functor, so Transfer drives the
        // recursion. The identifier is returned unchanged and the mode is visit only, because the
        // walk must gather objects without altering them.
        PPtrRemapper remapper(this, ReferenceWriteBack::kVisitOnly);
        object->Transfer(remapper);
        return instanceID;
    }

private:
    InstanceIDSet& m_Set;
};

InternedString NameOf(const std::string& text)
{
    InternedString name;
    name.SetText(text.c_str(), MemoryLabel::Serialization);
    return name;
}

// The files outside a bundle its objects may refer to: they are loaded whenever the player runs.
bool IsAlwaysLoaded(const std::string& file)
{
    return file == BuiltinResourceManager::kResourceFilePath || file == kGlobalManagersPreloadFileName;
}
}

// A fault in one bundle does not stop the reading of the next, so one run can report several.
// Without a "bundles" member the list stays empty and Write has nothing to do.
DescribedBundles::DescribedBundles(const SceneDescription& description, DataFolderWriter& writer,
                                   DescriptionFaults& faults)
    : m_Writer(writer),
      m_Faults(faults)
{
    const rapidjson::Document& document = *description.document;
    const auto found = document.FindMember(kBundlesKey);
    if (found == document.MemberEnd())
        return;
    const rapidjson::Value& bundles = found->value;
    if (!bundles.IsObject())
    {
        faults.Add(kBundlesKey, "must be an object of bundles by name, each a list of asset and prefab paths or "
                                "{\"assets\", \"mainAsset\"} or {\"scenes\"}");
        return;
    }
    for (const auto& member : bundles.GetObject())
    {
        const std::string name = member.name.GetString();
        const std::string path = JsonMemberPath(kBundlesKey, name);
        if (!IsPlainFileName(name))
        {
            faults.Add(path, "a bundle's name is a file name of letters, digits, '.', '_' and '-'");
            continue;
        }
        Bundle bundle;
        bundle.name = name;
        bundle.path = path;
        const rapidjson::Value& value = member.value;
        if (value.IsArray())
            ReadAssets(bundle, value, path);
        else if (!value.IsObject())
        {
            faults.Add(path, "must be a list of the paths of the assets and prefabs the bundle holds, or an object");
            continue;
        }
        else
            ReadObjectForm(bundle, value, description);
        // Place runs before the bundle joins m_Bundles, and a bundle it could not give an object
        // is dropped. The later methods rely on this: they use bundle.object without a null test.
        Place(bundle);
        if (bundle.object == nullptr)
            continue;
        m_Bundles.push_back(std::move(bundle));
    }
    faults.SetFile(description.file);
}

// An unknown key is recorded as a fault, but the known ones are still read, so their faults show
// up in the same run.
void DescribedBundles::ReadObjectForm(Bundle& bundle, const rapidjson::Value& value,
                                      const SceneDescription& description)
{
    for (const auto& key : value.GetObject())
    {
        const std::string keyName = key.name.GetString();
        if (keyName != "assets" && keyName != "mainAsset" && keyName != "scenes")
            m_Faults.Add(JsonMemberPath(bundle.path, keyName), "a bundle has \"assets\", \"mainAsset\" or \"scenes\"");
    }
    // The assets are read before the main asset because the main asset is looked up in
    // bundle.paths, which ReadAssets fills. A path that ReadAssets refused is therefore not
    // accepted as main asset either.
    if (value.HasMember("assets"))
        ReadAssets(bundle, value["assets"], JsonMemberPath(bundle.path, "assets"));
    if (value.HasMember("mainAsset"))
    {
        const rapidjson::Value& main = value["mainAsset"];
        if (!main.IsString())
            m_Faults.Add(JsonMemberPath(bundle.path, "mainAsset"), "must be the path of one of the bundle's assets");
        else if (std::find(bundle.paths.begin(), bundle.paths.end(), main.GetString()) == bundle.paths.end())
            m_Faults.Add(JsonMemberPath(bundle.path, "mainAsset"),
                         "\"" + std::string(main.GetString()) + "\" is not among the bundle's assets");
        else
            bundle.mainAsset = main.GetString();
    }
    if (value.HasMember("scenes"))
    {
        if (value.HasMember("assets"))
            m_Faults.Add(JsonMemberPath(bundle.path, "scenes"),
                         "a bundle of scenes holds nothing else: put its assets into a bundle of their own");
        else
            ReadScenes(bundle, value["scenes"], JsonMemberPath(bundle.path, "scenes"), description);
    }
}

void DescribedBundles::ReadAssets(Bundle& bundle, const rapidjson::Value& list, const std::string& path)
{
    // Kept for AddEntry, whose faults come after the parsing: the list form and the "assets" form
    // sit at different paths in the description.
    bundle.assetsPath = path;
    if (!list.IsArray())
    {
        m_Faults.Add(path, "must be a list of the paths of the assets and prefabs the bundle holds");
        return;
    }
    for (rapidjson::SizeType i = 0; i < list.Size(); ++i)
    {
        const rapidjson::Value& entry = list[i];
        const std::string entryPath = JsonElementPath(path, i);
        if (!entry.IsString())
        {
            m_Faults.Add(entryPath, "must be the path of an asset or a prefab");
            continue;
        }
        const std::string held = entry.GetString();
        // Searching from position 0 backwards can match only at the start, so this tests for a
        // prefix; a folder of the same name deeper in the path is not refused.
        if (held.rfind(kResourcesFolder, 0) == 0)
        {
            m_Faults.Add(entryPath, "\"" + held + "\" is in the resources; a bundle cannot hold it as well");
            continue;
        }
        // The value is the index this bundle gets when the constructor appends it, so nothing else
        // may be appended to m_Bundles while a bundle is being read. emplace leaves an existing
        // entry alone, which keeps the first bundle that claimed the path.
        const auto [taken, added] = m_BundleOfPath.emplace(held, m_Bundles.size());
        if (!added)
        {
            // An index equal to m_Bundles.size() means that this same bundle listed the path
            // before. It has no slot yet, so its name comes from bundle itself.
            const std::string other = taken->second < m_Bundles.size() ? m_Bundles[taken->second].name : bundle.name;
            m_Faults.Add(entryPath, "\"" + held + "\" is in the bundle \"" + other + "\" already");
            continue;
        }
        bundle.paths.push_back(held);
    }
}

void DescribedBundles::ReadScenes(Bundle& bundle, const rapidjson::Value& list, const std::string& path,
                                  const SceneDescription& description)
{
    if (!list.IsArray() || list.Empty())
    {
        m_Faults.Add(path, "must be a list of {\"name\": NAME, \"file\": PATH} scenes");
        return;
    }
    const std::string folder = GetParentFolder(description.file);
    for (rapidjson::SizeType i = 0; i < list.Size(); ++i)
    {
        const rapidjson::Value& entry = list[i];
        const std::string entryPath = JsonElementPath(path, i);
        if (!entry.IsObject() || !entry.HasMember("name") || !entry["name"].IsString() || !entry.HasMember("file") ||
            !entry["file"].IsString())
        {
            m_Faults.Add(entryPath, "must be a scene {\"name\": NAME, \"file\": PATH}");
            continue;
        }
        Scene scene;
        scene.name = entry["name"].GetString();
        // The name is the scene file's and is found as a container key's last part, so no '.'.
        if (!IsPlainFileName(scene.name) || scene.name.find('.') != std::string::npos)
        {
            m_Faults.Add(JsonMemberPath(entryPath, "name"),
                         "a scene's name is a file name of letters, digits, '_' and '-'");
            continue;
        }
        // The bundle being read is not in m_Bundles yet, so its own scenes are searched
        // separately. Names must be unique across bundles because the scene's file name is built
        // from the name alone, and BundleOfFile finds a file's owner by that file name.
        const bool taken =
            std::any_of(m_Bundles.begin(), m_Bundles.end(),
                        [&](const Bundle& other) {
                            return std::any_of(other.scenes.begin(), other.scenes.end(),
                                               [&](const Scene& held) { return held.name == scene.name; });
                        }) ||
            std::any_of(bundle.scenes.begin(), bundle.scenes.end(),
                        [&](const Scene& held) { return held.name == scene.name; });
        if (taken)
        {
            m_Faults.Add(JsonMemberPath(entryPath, "name"), "a bundle holds the scene \"" + scene.name + "\" already");
            continue;
        }
        // A scene "Cave" is kept in "BuildPlayer-Cave", and Place adds
        // "BuildPlayer-Cave.sharedAssets" beside it.
        scene.fileName = kSceneFilePrefix + scene.name;
        scene.description.file = entry["file"].GetString();
        scene.description.path = AppendPathName(folder, scene.description.file);
        std::string text;
        std::string reason;
        if (!ReadNamedFile(scene.description.path, kMaxNamedFileBytes, text, reason) ||
            !CheckDescriptionText(text, reason))
        {
            m_Faults.Add(JsonMemberPath(entryPath, "file"), scene.description.path + ": " + reason);
            continue;
        }
        if (!ParseSceneFile(text, description, scene.description, reason))
        {
            // The fault lies in the scene's own file, so the recorder is pointed there for this
            // one entry and then back at the description; otherwise the following faults would be
            // reported against the wrong file.
            m_Faults.SetFile(scene.description.path);
            m_Faults.Add("", reason);
            m_Faults.SetFile(description.file);
            continue;
        }
        // The scene's render and lightmap settings are made for the build's scene list only.
        const rapidjson::Document& sceneJson = *scene.description.document;
        if (sceneJson.HasMember("renderSettings") || sceneJson.HasMember("lightmapSettings"))
        {
            m_Faults.SetFile(scene.description.path);
            m_Faults.Add(sceneJson.HasMember("renderSettings") ? "renderSettings" : "lightmapSettings",
                         "a scene of a bundle takes its objects only");
            m_Faults.SetFile(description.file);
            continue;
        }
        bundle.scenes.push_back(std::move(scene));
    }
}

void DescribedBundles::Place(Bundle& bundle)
{
    // A bundle that kept no scene, whether it listed none or each was refused, is laid out as a
    // bundle of assets.
    const bool ofScenes = !bundle.scenes.empty();
    std::string folder;
    if (ofScenes)
    {
        folder = bundle.scenes[0].fileName + "/";
        for (const Scene& scene : bundle.scenes)
        {
            // The shared assets file goes in ahead of its scene, so files[0] is the one that
            // receives the bundle object. Scenes "Cave" and "Hill" give four files: Cave's shared
            // assets, Cave, Hill's shared assets, Hill, all under the folder "BuildPlayer-Cave/".
            bundle.files.push_back(scene.fileName + kSceneAssetsSuffix);
            bundle.files.push_back(scene.fileName);
        }
    }
    else
    {
        bundle.files.push_back("CAB-" + bundle.name);
        folder = bundle.files[0] + "/";
    }
    bundle.object = m_Writer.Make<AssetBundle>(AssetBundle::kClassID);
    if (bundle.object == nullptr)
    {
        m_Faults.Add(bundle.path, "this build has no asset bundle class");
        return;
    }
    bundle.object->SetName(bundle.name.c_str());
    bundle.object->m_AssetBundleName.SetText(bundle.name.c_str(), MemoryLabel::Serialization);
    bundle.object->m_IsStreamedSceneAssetBundle = ofScenes;
    for (const Scene& scene : bundle.scenes)
    {
        PreloadData* preload = m_Writer.Make<PreloadData>(PreloadData::kClassID);
        if (preload == nullptr)
        {
            m_Faults.Add(bundle.path, "this build has no preload data class");
            // A null object tells the constructor to drop the bundle, although the asset bundle
            // itself was made.
            bundle.object = nullptr;
            return;
        }
        m_Writer.Place(*preload, (scene.fileName + kSceneAssetsSuffix).c_str(), kScenePreloadLocalIdentifier);
        // scenePreloads runs parallel to scenes: AddScene uses the same index for both, so one
        // preload must be added for each scene, in order.
        bundle.scenePreloads.push_back(preload);
    }
    m_Writer.Place(*bundle.object, bundle.files[0].c_str(),
                   ofScenes ? kSceneBundleObjectLocalIdentifier : kBundleObjectLocalIdentifier);
    // Each file is sealed under the path it has when mounted: the bundle "ui" has the single file
    // "CAB-ui", sealed as "archive:/CAB-ui/CAB-ui".
    for (const std::string& file : bundle.files)
        m_Writer.SealFile(file, kArchivePrefix + folder + file);
}

// Returns null for a path that no bundle holds. Otherwise the pointer leads into the bundle's own
// file name, so it must not be used after this object is gone. The index is checked because a path
// is registered before its bundle is appended.
const char* DescribedBundles::FileOf(const std::string& path) const
{
    const auto found = m_BundleOfPath.find(path);
    return found != m_BundleOfPath.end() && found->second < m_Bundles.size() ? m_Bundles[found->second].files[0].c_str()
                                                                             : nullptr;
}

// The pointers lead into m_Bundles and stay good only while that list is not changed. Scenes come
// in the order of their bundles, then in their order within each.
std::vector<const DescribedBundles::Scene*> DescribedBundles::Scenes() const
{
    std::vector<const Scene*> scenes;
    for (const Bundle& bundle : m_Bundles)
        for (const Scene& scene : bundle.scenes)
            scenes.push_back(&scene);
    return scenes;
}

const DescribedBundles::Bundle* DescribedBundles::BundleOfFile(const std::string& file) const
{
    for (const Bundle& bundle : m_Bundles)
        if (std::find(bundle.files.begin(), bundle.files.end(), file) != bundle.files.end())
            return &bundle;
    return nullptr;
}

// Decides whether a bundle may refer to an object. An empty result means yes: the object is in
// this bundle, in another one, whose name is added to dependencies, or in a file that is always
// loaded. Otherwise the result describes the object and its file for the caller's fault message.
std::string DescribedBundles::SortReached(const Bundle& bundle, int32_t instanceID,
                                          std::set<std::string>& dependencies) const
{
    const std::string* file = m_Writer.FileOf(instanceID);
    const Bundle* owner = file != nullptr ? BundleOfFile(*file) : nullptr;
    if (owner != nullptr && owner != &bundle)
        dependencies.insert(owner->name);
    if (owner != nullptr || (file != nullptr && IsAlwaysLoaded(*file)))
        return std::string();
    const Object* outside = InstanceIDToObject(instanceID);
    const std::string what =
        outside != nullptr ? DescribedClassName(*outside) + " \"" + outside->GetName() + "\"" : "an object";
    return "the " + what + " of " + (file != nullptr ? *file : std::string("no file"));
}

// Gives one asset its own run of the shared preload table, holding the asset itself and everything
// it reaches. With 5 entries in the table and 3 objects reached, info becomes first 5, size 3.
// Objects of other bundles and of the always loaded files are part of the run too.
bool DescribedBundles::AddReached(Bundle& bundle, const Object& made, const std::string& path, const std::string& held,
                                  AssetBundle::AssetInfo& info)
{
    InstanceIDSet reached;
    EveryReferenceCollector collector(reached);
    collector.GenerateInstanceID(made.GetInstanceID(), 0);
    AssetBundle& object = *bundle.object;
    const int32_t first = static_cast<int32_t>(object.m_PreloadTable.size());
    std::set<std::string> dependencies;
    for (const int32_t instanceID : reached)
    {
        const std::string outside = SortReached(bundle, instanceID, dependencies);
        if (!outside.empty())
        {
            m_Faults.Add(path,
                         "\"" + held + "\" refers to " + outside + ", outside the bundles: list it in a bundle too");
            // Cuts off what this asset had added, so the runs already handed out stay right and
            // the next asset starts where this one did. info and the bundle's dependencies are not
            // touched on this path.
            object.m_PreloadTable.resize_uninitialized(static_cast<size_t>(first));
            return false;
        }
        object.m_PreloadTable.push_back(PPtr<Object>(instanceID));
    }
    bundle.dependencies.insert(dependencies.begin(), dependencies.end());
    info = AssetBundle::AssetInfo{first, static_cast<int32_t>(object.m_PreloadTable.size()) - first,
                                  PPtr<Object>(made.GetInstanceID())};
    return true;
}

// Called with the object made for the path at index, or null when there is none. An asset with a
// fault gets no container entry. Keys cannot clash, since ReadAssets lets a path into one bundle
// only, and once.
void DescribedBundles::AddEntry(Bundle& bundle, size_t index, Object* made)
{
    const std::string path = JsonElementPath(bundle.assetsPath, index);
    const std::string& held = bundle.paths[index];
    if (made == nullptr)
    {
        m_Faults.Add(path, "no asset or prefab of the description has the path \"" + held + "\"");
        return;
    }
    AssetBundle::AssetInfo info;
    if (AddReached(bundle, *made, path, held, info))
        bundle.object->m_Container.emplace(CoreString(held.c_str()), info);
}

// The main asset gets a run of its own in the preload table, separate from the one AddEntry made
// for the same path.
void DescribedBundles::SetMainAsset(Bundle& bundle, Object* made)
{
    // A main asset names one of the bundle's paths, whose fault was recorded when it made nothing.
    if (made != nullptr)
        AddReached(bundle, *made, JsonMemberPath(bundle.path, "mainAsset"), bundle.mainAsset,
                   bundle.object->m_MainAsset);
}

// Starts from the objects the writer holds in the scene's file, so it must be called after they
// have been placed there; objects added later would not be followed.
void DescribedBundles::AddScene(Bundle& bundle, size_t index)
{
    const Scene& scene = bundle.scenes[index];
    PreloadData& preload = *bundle.scenePreloads[index];
    // What the scene's objects reach outside the scene file loads ahead of it.
    InstanceIDSet reached;
    EveryReferenceCollector collector(reached);
    for (Object* object : m_Writer.ObjectsIn(scene.fileName))
        collector.GenerateInstanceID(object->GetInstanceID(), 0);
    std::set<std::string> dependencies;
    for (const int32_t instanceID : reached)
    {
        const std::string* file = m_Writer.FileOf(instanceID);
        // The scene's own objects are walked for what they refer to, but they are not listed as
        // something to load ahead of the scene.
        if (file != nullptr && *file == scene.fileName)
            continue;
        const std::string outside = SortReached(bundle, instanceID, dependencies);
        if (!outside.empty())
        {
            m_Faults.Add(JsonMemberPath(JsonElementPath(JsonMemberPath(bundle.path, "scenes"), index), "file"),
                         "the scene \"" + scene.name + "\" refers to " + outside +
                             ", outside the bundles: list it in a bundle too");
            return;
        }
        preload.m_Assets.push_back(PPtr<Object>(instanceID));
    }
    bundle.dependencies.insert(dependencies.begin(), dependencies.end());
    // The entry carries only the scene's name; its asset information stays at the defaults,
    // because what the scene needs is listed in its PreloadData instead of the bundle's preload
    // table.
    bundle.object->m_Container.emplace(CoreString(scene.name.c_str()), AssetBundle::AssetInfo{});
    // The preload data names only the bundles this scene needs, while bundle.dependencies gathers
    // those of all the bundle's scenes.
    for (const std::string& dependency : dependencies)
        preload.m_Dependencies.push_back(NameOf(dependency));
}

// The names are appended to the bundle objects, so a second call would list them twice. They come
// out sorted and without duplicates because they are gathered in a set.
void DescribedBundles::CheckDependencyOrder()
{
    for (Bundle& bundle : m_Bundles)
        for (const std::string& dependency : bundle.dependencies)
            bundle.object->m_Dependencies.push_back(NameOf(dependency));
    for (const Bundle& bundle : m_Bundles)
    {
        // Every bundle reachable through dependencies; reaching the bundle itself is a cycle.
        std::set<std::string> seen;
        // The walk starts from the bundle's dependencies, not from the bundle, so meeting its own
        // name later proves a circle. If a needs b, b needs c and c needs a, the walk from a
        // visits b, then c, then finds a.
        std::vector<std::string> pending(bundle.dependencies.begin(), bundle.dependencies.end());
        while (!pending.empty())
        {
            const std::string next = pending.back();
            pending.pop_back();
            // Skipping names already seen also ends the walk on a circle that does not include
            // this bundle: if d needs a, and a and b need each other, the walk from d stops when a
            // comes up again.
            if (!seen.insert(next).second)
                continue;
            // One fault names the first bundle of a circle; the others are in it too.
            if (next == bundle.name)
            {
                m_Faults.Add(bundle.path, "the bundle depends on itself through the bundles it refers to; each "
                                          "must load after the bundles it needs");
                return;
            }
            for (const Bundle& other : m_Bundles)
                if (other.name == next)
                    pending.insert(pending.end(), other.dependencies.begin(), other.dependencies.end());
        }
    }
}

// Stops at the first archive that cannot be written; those before it have been written by then.
// The bundle "ui" goes to "Raw/ui", with its files in the order Place listed them.
bool DescribedBundles::Write(DataFolderWriter& writer) const
{
    for (const Bundle& bundle : m_Bundles)
        if (!writer.WriteArchive(bundle.files, kBundleFolder + bundle.name))
            return false;
    return true;
}
