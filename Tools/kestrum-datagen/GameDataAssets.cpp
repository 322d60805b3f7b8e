#include "Tools/kestrum-datagen/GameDataAssets.h"

#include "Game/Model/Configuration/GameConfig.h"
#include "Game/Model/GameData/GameData.h"
#include "Runtime/ObjectModel/Managers/ManagerSlotTable.h"
#include "Runtime/ObjectModel/Objects/ClassRegistry.h"
#include "Runtime/Scripting/Behaviours/CorvaneBehaviour.h"
#include "Runtime/Scripting/Objects/ScriptingObjectWrapper.h"
#include "Runtime/Scripting/Scripts/CorvaneManager.h"
#include "Runtime/Scripting/Scripts/CorvaneScript.h"
#include "Runtime/Serialization/Resources/ResourceManager.h"
#include "Tools/kestrum-datagen/GameConfigDescription.h"
#include "Tools/kestrum-datagen/GameDataDescription.h"

#include <algorithm>
#include <cctype>
#include <map>
#include <vector>

namespace
{
// The engine's script assembly comes first: the class tables (the script-asset base among them)
// are built from it. The sample scenes' behaviours come last.
constexpr const char* kAssemblies[] = {
    "KestrumEngine.dll", "KestrumEngine.UI.dll", "KestrumWidgets.dll", "KestrumBones.dll", "Game.dll", "Samples.dll"};
// The script manager reads its list as it does when loaded from the managers file.
constexpr int32_t kLoadedAwakeMode = 0;

class GameDataAssetMaker
{
public:
    GameDataAssetMaker(const char* scriptFile, const PlaceGameDataObject& place, std::string& error)
        : m_ScriptFile(scriptFile),
          m_Place(place),
          m_Error(error)
    {
    }

    // A new behaviour of the class with its script instance, placed in the resources by
    // PlaceAssets; null after the reason when the class has no script.
    CorvaneBehaviour* MakeAsset(const corvane::Class& klass, GameDataLoadTime loadTime)
    {
        CorvaneScript* script = ScriptFor(klass);
        if (script == nullptr)
            return nullptr;
        Object* produced =
            ClassRegistry::Produce(CorvaneBehaviour::kClassID, 0, MemoryLabel::BaseObject, kCreateObjectDefault);
        auto* behaviour = static_cast<CorvaneBehaviour*>(produced);
        if (behaviour == nullptr)
            return Failed("this build has no script behaviour class");
        behaviour->Reset();
        behaviour->SetScript(script->GetInstanceID());
        behaviour->SetName(klass.GetName());
        if (behaviour->GetInstance() == nullptr)
            return Failed(std::string("the script of ") + klass.GetName() + " made no instance");
        m_Assets.push_back({behaviour, loadTime});
        return behaviour;
    }

    // Places the assets made so far, the latest first. A described asset is made before the ones
    // it references, so they come before it and are in memory when its references are read.
    void PlaceAssets()
    {
        for (auto made = m_Assets.rbegin(); made != m_Assets.rend(); ++made)
            m_Place(*made->asset, kGameDataResourceFile, made->loadTime);
        m_Assets.clear();
    }

private:
    CorvaneBehaviour* Failed(const std::string& what)
    {
        m_Error = what;
        return nullptr;
    }

    CorvaneScript* ScriptFor(const corvane::Class& klass)
    {
        const auto known = m_Scripts.find(&klass);
        if (known != m_Scripts.end())
            return known->second;
        CorvaneScript* script = CreateCorvaneScriptForClass(&klass);
        if (script == nullptr || script->GetScriptClass() == nullptr)
        {
            Failed(std::string("the game's assembly has no script class ") + klass.GetName());
            return nullptr;
        }
        m_Place(*script, m_ScriptFile, GameDataLoadTime::kWithManagers);
        m_Scripts.emplace(&klass, script);
        return script;
    }

    const char* m_ScriptFile;
    const PlaceGameDataObject& m_Place;
    std::string& m_Error;
    std::map<const corvane::Class*, CorvaneScript*> m_Scripts;
    struct MadeAsset
    {
        CorvaneBehaviour* asset;
        GameDataLoadTime loadTime;
    };
    std::vector<MadeAsset> m_Assets;
};

// A new asset of the class for the descriptions' readers: its script instance.
NewDescribedAsset MemberAssets(GameDataAssetMaker& maker)
{
    return [&maker](const corvane::Class& assetClass) -> corvane::Object* {
        CorvaneBehaviour* asset = maker.MakeAsset(assetClass, GameDataLoadTime::kWithManagers);
        return asset != nullptr ? asset->GetInstance() : nullptr;
    };
}

// The script objects of the engine objects the finder finds, for the descriptions' readers.
FindDescribedObject ScriptObjects(const FindBuiltObject& findObject)
{
    if (!findObject)
        return {};
    return [&findObject](const std::string& path) -> corvane::Object* {
        Object* found = findObject(path);
        return found != nullptr ? GetScriptingWrapper(found) : nullptr;
    };
}

// The root asset of the class from its description (read into the root and its member assets by
// read), listed in the resources under its path; false with the reason after what the root is.
template<class Root, class Read>
bool BuildRoot(const std::string& json, Read read, const char* what, GameDataAssetMaker& maker,
               ResourceManager& resources, std::string& error)
{
    CorvaneBehaviour* root = maker.MakeAsset(corvane::ClassOf<Root>(), GameDataLoadTime::kOnFirstLoad);
    if (root == nullptr || !read(json, *static_cast<Root*>(root->GetInstance()), MemberAssets(maker), error))
    {
        error = std::string(what) + ": " + error;
        return false;
    }
    ListResource(resources, Root::kResourcePath, *root);
    return true;
}
}

void ListResource(ResourceManager& resources, const std::string& resourcePath, Object& asset)
{
    std::string path = resourcePath;
    std::transform(path.begin(), path.end(), path.begin(), [](unsigned char c) { return std::tolower(c); });
    resources.m_Container.emplace(CoreString(path.c_str()), PPtr<Object>(asset.GetInstanceID()));
}

void OpenScriptAssemblies(CorvaneManager& scripts)
{
    CorvaneManager::NameVector& assemblies = scripts.GetAssemblyNames();
    for (const char* assembly : kAssemblies)
    {
        if (std::find(assemblies.begin(), assemblies.end(), CoreString(assembly)) == assemblies.end())
            assemblies.emplace_back(assembly);
    }
    SetManagerInSlot(kScriptingManagerSlot, &scripts);
    scripts.AwakeFromLoad(kLoadedAwakeMode);
}

bool BuildGameDataAssets(const std::string& gameDataJson, const std::string& gameConfigJson, ResourceManager& resources,
                         const char* scriptFile, const PlaceGameDataObject& place, std::string& error,
                         const FindBuiltObject& findObject)
{
    GameDataAssetMaker maker(scriptFile, place, error);
    const bool built =
        (gameDataJson.empty() ||
         BuildRoot<GameData>(
             gameDataJson,
             [&](const std::string& json, GameData& root, const NewDescribedAsset& newAsset, std::string& reason) {
                 return ReadGameDataDescription(json, root, newAsset, reason, ScriptObjects(findObject));
             },
             "the game data", maker, resources, error)) &&
        (gameConfigJson.empty() ||
         BuildRoot<GameConfig>(
             gameConfigJson,
             [&](const std::string& json, GameConfig& root, const NewDescribedAsset& newAsset, std::string& reason) {
                 return ReadGameConfigDescription(json, root, newAsset, reason, ScriptObjects(findObject));
             },
             "the game configuration", maker, resources, error));
    maker.PlaceAssets();
    return built;
}
