#include "Runtime/Settings/BuildSettings.h"

#include "Runtime/CoreServices/Logging/Format.h"
#include "Runtime/CoreServices/Utilities/NumberConversion.h"
#include "Runtime/CoreServices/Utilities/PathNameUtility.h"
#include "Runtime/CoreServices/Utilities/StringUtility.h"
#include "Runtime/ObjectModel/Managers/ManagerSlotTable.h"
#include "Runtime/Serialization/Transfer/Hash128SerializeTraits.h"
#include "Runtime/Serialization/Transfer/TransferSlots.h"

#include <algorithm>
#include <string>

namespace
{
constexpr const char kDefaultVersion[] = "1.6.0";

// Hashes order as two unsigned 64-bit words, the first word first.
bool HashLess(const Hash128& a, const Hash128& b)
{
    return a.first != b.first ? a.first < b.first : a.second < b.second;
}

struct ClassKeyLess
{
    bool operator()(const std::pair<int32_t, Hash128>& entry, int32_t key) const { return entry.first < key; }
    bool operator()(const std::pair<int32_t, Hash128>& a, const std::pair<int32_t, Hash128>& b) const
    {
        return a.first < b.first;
    }
};

struct HashKeyLess
{
    bool operator()(const std::pair<Hash128, Hash128>& entry, const Hash128& key) const
    {
        return HashLess(entry.first, key);
    }
    bool operator()(const std::pair<Hash128, Hash128>& a, const std::pair<Hash128, Hash128>& b) const
    {
        return HashLess(a.first, b.first);
    }
};

// The value of the first pair whose key is not less than the key, when its key equals it.
template<class Pairs, class Key, class Less>
Hash128 FindSorted(const Pairs& pairs, const Key& key, Less less)
{
    const auto found = std::lower_bound(pairs.begin(), pairs.end(), key, less);
    return found != pairs.end() && found->first == key ? found->second : Hash128();
}
}

BuildSettings::BuildSettings(MemoryLabel label, ObjectCreationMode mode)
    : GlobalGameManager(label, mode),
      reservedFlag1(true),
      reservedFlag2(false),
      reservedFlag3(false),
      reservedFlag4(false),
      reservedFlag5(false),
      reservedFlag6(true),
      hasShadows(true),
      hasSoftShadows(true),
      hasLocalLightShadows(true),
      reservedFlag7(true),
      enableDynamicBatching(true),
      isDebugBuild(true),
      usesOnMouseEvents(true),
      hasClusterRendering(false),
      m_Version(kDefaultVersion),
      numericVersion(ParseVersionNumber(kDefaultVersion))
{
}

BuildSettings::~BuildSettings() = default;

void BuildSettings::AwakeFromLoad(int32_t mode)
{
    Super::AwakeFromLoad(mode);
    levelNames.resize(scenes.size());
    for (size_t i = 0; i < levelNames.size(); ++i)
        levelNames[i] = Format("level%d", static_cast<int>(i)).c_str();
    numericVersion = ParseVersionNumber(m_Version.c_str());
}

int32_t BuildSettings::GetDynamicClassID() const
{
    return kClassID;
}

CoreString BuildSettings::GetLevelName(int32_t index) const
{
    if (index < 0 || static_cast<size_t>(index) >= levelNames.size())
        return CoreString();
    return levelNames[static_cast<size_t>(index)];
}

int32_t BuildSettings::GetSceneIndexFromName(const char* name) const
{
    for (size_t i = 0; i < scenes.size(); ++i)
    {
        const std::string_view path(scenes[i].data(), scenes[i].size());
        const std::string base = DeletePathNameExtension(GetLastPathNameComponent(path));
        if (StrICmp(name, base.c_str()) == 0)
            return static_cast<int32_t>(i);
        // A path without a folder has no tail: an empty name matches no scene.
        const std::string tail = StripFirstPathComponent(DeletePathNameExtension(path));
        if (!tail.empty() && StrICmp(name, tail.c_str()) == 0)
            return static_cast<int32_t>(i);
    }
    return -1;
}

Hash128 BuildSettings::GetRuntimeClassHash(int32_t classID) const
{
    return FindSorted(runtimeClassHashes, classID, ClassKeyLess());
}

Hash128 BuildSettings::GetScriptHash(const Hash128& scriptKey) const
{
    return FindSorted(scriptHashes, scriptKey, HashKeyLess());
}

void BuildSettings::SortHashes()
{
    // Files are written ascending by key, but a lookup by halving must not depend on it. Stable,
    // so that of two equal keys the one stored first is found.
    std::stable_sort(runtimeClassHashes.begin(), runtimeClassHashes.end(), ClassKeyLess());
    std::stable_sort(scriptHashes.begin(), scriptHashes.end(), HashKeyLess());
}

template<class TransferFunction>
void BuildSettings::Transfer(TransferFunction& transfer)
{
    transfer.SetVersion(2);
    transfer.Transfer(scenes, "scenes");
    transfer.Transfer(preloadedPlugins, "preloadedPlugins");
    transfer.Transfer(reservedFlag1, "reservedFlag1");
    transfer.Transfer(reservedFlag2, "reservedFlag2");
    transfer.Transfer(reservedFlag3, "reservedFlag3");
    transfer.Transfer(reservedFlag4, "reservedFlag4");
    transfer.Transfer(reservedFlag5, "reservedFlag5");
    transfer.Transfer(reservedFlag6, "reservedFlag6");
    transfer.Transfer(hasShadows, "hasShadows");
    transfer.Transfer(hasSoftShadows, "hasSoftShadows");
    transfer.Transfer(hasLocalLightShadows, "hasLocalLightShadows");
    transfer.Transfer(reservedFlag7, "reservedFlag7");
    transfer.Transfer(enableDynamicBatching, "enableDynamicBatching");
    transfer.Transfer(isDebugBuild, "isDebugBuild");
    transfer.Transfer(usesOnMouseEvents, "usesOnMouseEvents");
    transfer.Transfer(hasClusterRendering, "hasClusterRendering");
    transfer.Align();
    transfer.Transfer(m_Version, "m_Version");
    transfer.Transfer(m_AuthToken, "m_AuthToken");
    // Kept as sorted vectors, stored as maps.
    transfer.TransferWithTypeString(runtimeClassHashes, "runtimeClassHashes", GetCommonString(kCommonMap));
    transfer.TransferWithTypeString(scriptHashes, "scriptHashes", GetCommonString(kCommonMap));
    transfer.Transfer(m_GraphicsAPIs, "m_GraphicsAPIs");
    if constexpr (TransferFunction::kIsReading)
        SortHashes();
}

IMPLEMENT_OBJECT_TRANSFER(BuildSettings)

BuildSettings& GetBuildSettings()
{
    return static_cast<BuildSettings&>(GetManagerInSlot(kBuildSettingsSlot));
}

BuildSettings* GetBuildSettingsIfAny()
{
    return static_cast<BuildSettings*>(GetManagerInSlotIfAny(kBuildSettingsSlot));
}
