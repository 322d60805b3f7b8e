#include "Tools/kestrum-datagen/DescribedBundles.h"

#include "Runtime/AssetBundles/AssetBundle.h"
#include "Runtime/ObjectModel/Objects/PPtr.h"
#include "Runtime/Serialization/Lifetime/CollectReferencedObjects.h"
#include "Runtime/Serialization/Resources/BuiltinResourceManager.h"
#include "Runtime/Serialization/Resources/GlobalManagers.h"
#include "Tools/kestrum-datagen/DataFolderWriter.h"
#include "Tools/kestrum-datagen/DescribedReferences.h"
#include "Tools/kestrum-datagen/DescriptionFaults.h"
#include "Tools/kestrum-datagen/GameDataAssets.h"

#include <cctype>

namespace
{
constexpr char kBundlesKey[] = "bundles";
// Where the player's streaming assets are, under the data folder.
constexpr char kBundleFolder[] = "Raw/";
// The bundle loader looks for the bundle object here in the bundle's first file.
constexpr int64_t kBundleObjectLocalIdentifier = 1;

// Letters, digits, '.', '_' and '-', not starting with '.': the name becomes a file's name.
bool IsPlainFileName(const std::string& name)
{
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
    explicit EveryReferenceCollector(InstanceIDSet& set) : m_Set(set) {}

    int32_t GenerateInstanceID(int32_t instanceID, uint32_t) override
    {
        Object* object = PPtr<Object>(instanceID).Deref();
        if (object == nullptr || !m_Set.insert(instanceID).second)
            return instanceID;
        PPtrRemapper remapper(this, ReferenceWriteBack::kVisitOnly);
        object->Transfer(remapper);
        return instanceID;
    }

private:
    InstanceIDSet& m_Set;
};

// The files outside a bundle its objects may refer to: they are loaded whenever the player runs.
bool IsAlwaysLoaded(const std::string& file)
{
    return file == BuiltinResourceManager::kResourceFilePath || file == kGlobalManagersPreloadFileName;
}
}

DescribedBundles::DescribedBundles(const rapidjson::Value* bundles, DataFolderWriter& writer, DescriptionFaults& faults)
    : m_Writer(writer),
      m_Faults(faults)
{
    if (bundles == nullptr)
        return;
    if (!bundles->IsObject())
    {
        faults.Add(kBundlesKey, "must be an object of bundles by name, each a list of asset and prefab paths");
        return;
    }
    for (const auto& member : bundles->GetObject())
    {
        const std::string name = member.name.GetString();
        const std::string path = JsonMemberPath(kBundlesKey, name);
        if (!IsPlainFileName(name))
        {
            faults.Add(path, "a bundle's name is a file name of letters, digits, '.', '_' and '-'");
            continue;
        }
        if (!member.value.IsArray())
        {
            faults.Add(path, "must be a list of the paths of the assets and prefabs the bundle holds");
            continue;
        }
        Bundle bundle{name, "CAB-" + name, {}, nullptr};
        for (rapidjson::SizeType i = 0; i < member.value.Size(); ++i)
        {
            const rapidjson::Value& entry = member.value[i];
            const std::string entryPath = JsonElementPath(path, i);
            if (!entry.IsString())
            {
                faults.Add(entryPath, "must be the path of an asset or a prefab");
                continue;
            }
            const std::string held = entry.GetString();
            if (held.rfind(kResourcesFolder, 0) == 0)
            {
                faults.Add(entryPath, "\"" + held + "\" is in the resources; a bundle cannot hold it as well");
                continue;
            }
            const auto [taken, added] = m_BundleOfPath.emplace(held, m_Bundles.size());
            if (!added)
            {
                const std::string other =
                    taken->second < m_Bundles.size() ? m_Bundles[taken->second].name : bundle.name;
                faults.Add(entryPath, "\"" + held + "\" is in the bundle \"" + other + "\" already");
                continue;
            }
            bundle.paths.push_back(held);
        }
        bundle.object = writer.Make<AssetBundle>(AssetBundle::kClassID);
        if (bundle.object == nullptr)
        {
            faults.Add(path, "this build has no asset bundle class");
            continue;
        }
        bundle.object->SetName(name.c_str());
        bundle.object->m_AssetBundleName.SetText(name.c_str(), MemoryLabel::Serialization);
        writer.Place(*bundle.object, bundle.file.c_str(), kBundleObjectLocalIdentifier);
        writer.SealFile(bundle.file);
        m_Bundles.push_back(std::move(bundle));
    }
}

const char* DescribedBundles::FileOf(const std::string& path) const
{
    const auto found = m_BundleOfPath.find(path);
    return found != m_BundleOfPath.end() && found->second < m_Bundles.size() ? m_Bundles[found->second].file.c_str()
                                                                             : nullptr;
}

void DescribedBundles::AddEntry(Bundle& bundle, size_t index, Object* made)
{
    const std::string path = JsonElementPath(JsonMemberPath(kBundlesKey, bundle.name), index);
    const std::string& held = bundle.paths[index];
    if (made == nullptr)
    {
        m_Faults.Add(path, "no asset or prefab of the description has the path \"" + held + "\"");
        return;
    }
    InstanceIDSet reached;
    EveryReferenceCollector collector(reached);
    collector.GenerateInstanceID(made->GetInstanceID(), 0);
    AssetBundle& object = *bundle.object;
    const int32_t first = static_cast<int32_t>(object.m_PreloadTable.size());
    for (const int32_t instanceID : reached)
    {
        const std::string* file = m_Writer.FileOf(instanceID);
        if (file == nullptr || (*file != bundle.file && !IsAlwaysLoaded(*file)))
        {
            const Object* outside = InstanceIDToObject(instanceID);
            const std::string what =
                outside != nullptr ? DescribedClassName(*outside) + " \"" + outside->GetName() + "\"" : "an object";
            m_Faults.Add(path, "\"" + held + "\" refers to the " + what + " of " +
                                   (file != nullptr ? *file : std::string("no file")) +
                                   ", outside the bundle: list it in the bundle too");
            object.m_PreloadTable.resize_uninitialized(static_cast<size_t>(first));
            return;
        }
        object.m_PreloadTable.push_back(PPtr<Object>(instanceID));
    }
    const int32_t count = static_cast<int32_t>(object.m_PreloadTable.size()) - first;
    object.m_Container.emplace(CoreString(held.c_str()),
                               AssetBundle::AssetInfo{first, count, PPtr<Object>(made->GetInstanceID())});
}

bool DescribedBundles::Write(DataFolderWriter& writer) const
{
    for (const Bundle& bundle : m_Bundles)
        if (!writer.WriteArchive(bundle.file.c_str(), kBundleFolder + bundle.name))
            return false;
    return true;
}
