/*
 * Keeps the kit's update manager in step with the GI data that the current scene mapping asks for.
 * SyncWithSceneMapping is the main path: it loads data into m_DataStore, sizes the probe buffer,
 * registers and removes items through SyncItems, unloads the rest and publishes the atlas
 * textures. Data hashes name stored data and GUIDs name what the kit has registered;
 * LoadedItemEntry and m_GuidToDataHash link the two. The kit works on raw pointers into the store
 * and the probe buffer, so it must be flushed before either is freed or resized.
 */
#include "Runtime/GI/Enlighten/EnlightenRuntimeManager.h"

#include "Runtime/CoreServices/Logging/Assert.h"
#include "Runtime/CoreServices/Logging/LogSink.h"
#include "Runtime/CoreServices/Utilities/CorePlatform.h"
#include "Runtime/CoreServices/Utilities/PathNameUtility.h"
#include "Runtime/GI/Enlighten/AtlasedSystem.h"
#include "Runtime/GI/Enlighten/GIAlbedoUpload.h"
#include "Runtime/GI/Enlighten/HLRTManager.h"
#include "Runtime/GI/Enlighten/HLRTThreadGroup.h"
#include "Runtime/GI/Enlighten/KitGuidConversion.h"
#include "Runtime/GI/Enlighten/UpdateManagerCommands.h"
#include "Runtime/ObjectModel/Scenes/RuntimeSceneManager.h"
#include "Runtime/ObjectModel/Scenes/Scene.h"
#include "Runtime/ObjectModel/Scenes/SceneManagerServices.h"
#include "Runtime/Rendering/Lighting/LightmapSettings.h"
#include "Runtime/Rendering/Renderer.h"
#include "Runtime/Rendering/Textures/Texture2D.h"

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <type_traits>

namespace
{
constexpr uint32_t kSystemOutputFlags = 1;
constexpr int32_t kProbeCoefficientCount = 9;
constexpr float kAppliedUnnamedFloat0 = 0.2f;
constexpr int32_t kAppliedMode = 2;
constexpr int32_t kAllSystems = -1;

// Without settings an empty mapping is returned, so callers can loop over it or search it without
// a null test and simply find nothing.
const EnlightenSceneMapping& CurrentSceneMapping()
{
    static const EnlightenSceneMapping s_Empty;
    const LightmapSettings* settings = GetLightmapSettingsIfAny();
    return settings != nullptr ? settings->GetSceneMapping() : s_Empty;
}

// Every system and probe set added below is pointed at this one GUID for its environment.
Hash128 EnvironmentGuid()
{
    Hash128 guid;
    guid.second = 8;
    return guid;
}
}

EnlightenRuntimeManager::EnlightenRuntimeManager()
    : m_ProbeOutput(MemoryLabel::GI),
      m_ProbeSetIndex(MemoryLabel::GI),
      m_EnvironmentGuid(EnvironmentGuid())
{
    m_ProcessorCount = std::max(1, GetCorePlatform().GetProcessorCount());
}

EnlightenRuntimeManager::~EnlightenRuntimeManager()
{
    // The scene's probes were given the address of m_ProbeOutput, which dies with this object, so
    // they must let go of it first.
    if (LightProbes* probes = GetSceneLightProbes())
        probes->SetRealtimeCoefficients(nullptr);
    // Clearing comes before the manager is released, because the removals it queues need a manager
    // to run them.
    ClearAll();
    ReleaseUpdateManager();
}

const GISettings& EnlightenRuntimeManager::GetCurrentGISettings()
{
    static const GISettings s_Defaults;
    const LightmapSettings* settings = GetLightmapSettingsIfAny();
    return settings != nullptr ? settings->GetGISettings() : s_Defaults;
}

// The share of processors is rounded down, then held between 1 and the processor count. With 8
// processors a usage of 25 gives 2 threads; with 4 processors a usage of 20 gives 0.8, which
// becomes 0 and is raised to 1. A usage above 100 counts as 100.
int EnlightenRuntimeManager::ComputeWorkerThreadCount(int processorCount)
{
    const LightmapSettings* settings = GetLightmapSettingsIfAny();
    const int32_t usage =
        settings != nullptr ? settings->GetRuntimeCPUUsage() : LightmapSettings::kDefaultRuntimeCPUUsage;
    const double share = std::clamp(usage / 100.0, 0.0, 1.0);
    const int threads = static_cast<int>(processorCount * share);
    return std::max(1, std::min(threads, processorCount));
}

void EnlightenRuntimeManager::FlushUpdateManager()
{
    if (m_UpdateManager != nullptr)
        m_UpdateManager->Flush();
}

void EnlightenRuntimeManager::FlushBeforeUnload()
{
    // The kit reads the data of what it had registered until its queued removals ran.
    FlushUpdateManager();
    KS_ASSERT(m_UpdateManager == nullptr || m_UpdateManager->IsIdle());
}

void EnlightenRuntimeManager::ReleaseUpdateManager()
{
    if (m_UpdateManager == nullptr)
        return;
    // Flushed and its workers stopped by its own destruction.
    m_UpdateManager->Release();
    m_UpdateManager = nullptr;
}

void EnlightenRuntimeManager::RecreateUpdateManager()
{
    // The data stays in the store, so SyncWithLoadedData can register the same items with the new
    // manager without reading files again.
    RemoveAll(false);
    ReleaseUpdateManager();
    // The new manager has been given no lights or environment yet, so the notes on what the old
    // one received are dropped.
    m_CurrentLights.Clear();
    m_LastEnvironmentHash = Hash128();
    // Read again for each new manager, so a changed CPU usage setting takes effect here.
    m_WorkerThreadCount = ComputeWorkerThreadCount(m_ProcessorCount);
    gikit::UpdateManagerProperties properties;
    properties.gpuTextureAllocator = &m_GPUTextureAllocator;
    properties.m_ThreadGroup = HLRTThreadGroup::Create(m_WorkerThreadCount);
    m_UpdateManager = CreateHLRTManager(properties, *this);
    if (m_UpdateManager == nullptr)
    {
        ErrorString("Error creating the Enlighten update manager: the kit could not allocate it.");
        // With no manager to take the thread group over, it has to be released here.
        if (properties.m_ThreadGroup != nullptr)
            properties.m_ThreadGroup->Release();
        return;
    }
    // Forced, because m_UpdateParameters may already equal the settings from the time of the old
    // manager, and the new one would then receive nothing.
    ApplyGISettings(true);
    SyncWithLoadedData();
}

void EnlightenRuntimeManager::ApplyGISettings(bool force)
{
    const GISettings& settings = GetCurrentGISettings();
    gikit::UpdateParameters& parameters = m_UpdateParameters;
    // Exact comparison of floats works here because the stored values are plain copies of the
    // settings.
    const bool unchanged = parameters.bounceScale == settings.m_BounceScale &&
                           parameters.indirectOutputScale == settings.m_IndirectOutputScale &&
                           parameters.temporalCoherenceThreshold == settings.m_TemporalCoherenceThreshold &&
                           parameters.mode == kAppliedMode;
    if (!force && unchanged)
        return;
    parameters.bounceScale = settings.m_BounceScale;
    parameters.indirectOutputScale = settings.m_IndirectOutputScale;
    parameters.temporalCoherenceThreshold = settings.m_TemporalCoherenceThreshold;
    parameters.unnamedFloat0 = kAppliedUnnamedFloat0;
    parameters.mode = kAppliedMode;
    // The values are kept even without a manager; RecreateUpdateManager passes them on when it has
    // made one.
    if (m_UpdateManager == nullptr)
        return;
    m_UpdateManager->SetUpdateParameters(parameters);
    // Systems that have settled would otherwise keep results computed with the old parameters.
    m_UpdateManager->UpdateAllSystems(kAllSystems);
}

// The folder lies beside the scene, under GI, and is named after it without the extension:
// Levels/Cave.scene gives Levels/GI/Cave. A build index within the list replaces the given path by
// the built one; any other index leaves the path as it is.
std::string EnlightenRuntimeManager::GetSceneGIFolder(const std::string& scenePath, int32_t buildIndex)
{
    std::string path = scenePath;
    SceneBuildList* build = GetSceneBuildList();
    if (buildIndex >= 0 && build != nullptr && buildIndex < build->GetSceneCount())
    {
        const CoreString built = build->GetScenePath(buildIndex);
        path.assign(built.data(), built.size());
    }
    return AppendPathName(AppendPathName(GetParentFolder(path), "GI"),
                          DeletePathNameExtension(GetLastPathNameComponent(path)));
}

void EnlightenRuntimeManager::LoadSceneData(int32_t sceneHandle)
{
    RuntimeSceneManager* scenes = GetSceneManager();
    const Scene* scene = scenes != nullptr ? scenes->FindSceneByHandle(sceneHandle) : nullptr;
    if (scene == nullptr)
        return;
    const std::string path(scene->GetPath().data(), scene->GetPath().size());
    // The scene only decides the folder to read from. Which systems and probe sets are loaded
    // comes from the current scene mapping, so that mapping must be in place before this call.
    SyncWithSceneMapping(GetSceneGIFolder(path, scene->GetBuildIndex()).c_str());
}

// Loading comes first and unloading last, with the kit brought over to the new items in between,
// so that data it still uses stays alive. Calling this again with an unchanged mapping loads only
// what is missing. A null folder counts as an empty one.
void EnlightenRuntimeManager::SyncWithSceneMapping(const char* folderText)
{
    const std::string folder = folderText != nullptr ? folderText : "";
    FlushUpdateManager();
    const EnlightenSceneMapping& mapping = CurrentSceneMapping();
    KeyedList<Hash128> requiredSystems;
    for (const EnlightenSystemInformation& system : mapping.m_Systems)
        requiredSystems.Append(system.radiositySystemHash);
    KeyedList<Hash128> requiredProbeSets;
    for (const Hash128& probeSet : mapping.m_Probesets)
        requiredProbeSets.Append(probeSet);
    LightProbes* probes = GetSceneLightProbes();
    // Rebuilt before it is copied below, since AddProbeSet takes each set's offset from that copy.
    if (probes != nullptr)
        probes->RebuildProbeSetIndex();

    LoadSystems(folder, requiredSystems);
    LoadProbeSets(folder, requiredProbeSets);
    m_DataStore.CommitLoaded();

    const size_t probeCount = probes != nullptr ? static_cast<size_t>(probes->GetProbeCount()) : 0;
    // The same number of probes is not enough to keep the buffer: with other probe sets the old
    // values would belong to different probes. A change from 120 to 150 probes, or another choice
    // of sets, starts over from zeros.
    if (probeCount != m_ProbeOutput.size() || !requiredProbeSets.SameKeys(m_DataStore.GetLoadedProbeSets()))
        ResizeProbeOutput(probeCount);
    // Filled before any probe set is added, including those added while a new manager is made just
    // below; a set that is not found in it is refused.
    m_ProbeSetIndex.clear();
    if (probes != nullptr)
        m_ProbeSetIndex.assign(probes->GetProbeSetIndex().begin(), probes->GetProbeSetIndex().end());

    // A new manager registers everything loaded by itself, so the two calls after it then only
    // handle what still differs.
    if (m_UpdateManager == nullptr)
        RecreateUpdateManager();
    SyncSystems(requiredSystems, true);
    SyncProbeSets(requiredProbeSets, true);
    FlushBeforeUnload();
    // SyncItems unloads just the items it had registered. These calls also drop data that was
    // loaded but did not get into the kit.
    m_DataStore.UnloadUnrequiredSystems(requiredSystems);
    m_DataStore.UnloadUnrequiredProbeSets(requiredProbeSets);
    // Required items that are loaded but not registered, such as those the kit refused, get
    // another try here.
    SyncWithLoadedData();
    if (probes != nullptr)
        probes->SetRealtimeCoefficients(&m_ProbeOutput);
    if (GetCurrentGISettings().m_EnableRealtimeLightmaps)
    {
        // Every registered system gets its albedo rendered again, not just the ones added in this
        // call.
        RequestAllAlbedoUpdates();
        m_LastEnvironmentHash.first = ~uint64_t(0);
        m_LastEnvironmentHash.second = ~uint64_t(0);
    }
    // Comes after the registration, because the textures are found through the registered systems.
    PublishOutputTextures();
}

// The kit writes through addresses inside this buffer, and resizing may move it. The probe sets
// therefore leave the kit first, and the flush makes their queued removals take effect. Their data
// stays in the store, so the caller has to register them again afterwards.
void EnlightenRuntimeManager::ResizeProbeOutput(size_t probeCount)
{
    RemoveAllProbeSets();
    FlushUpdateManager();
    m_ProbeOutput.resize_uninitialized(probeCount);
    // The resize leaves the values undefined, so the probes are set to zero light until the kit
    // writes its first results.
    if (probeCount > 0)
        memset(m_ProbeOutput.data(), 0, probeCount * sizeof(SphericalHarmonicsL2));
}

void EnlightenRuntimeManager::LoadSystems(const std::string& folder, KeyedList<Hash128>& required)
{
    for (const Hash128& hash : required.Elements())
    {
        // Data found here is complete, since a system that fails in any part is unloaded below.
        if (m_DataStore.FindRadiosityData(hash) != nullptr)
            continue;
        // All four are tried, so that every missing file is reported.
        const bool workspace = m_DataStore.LoadInputWorkspace(folder, hash);
        const bool visibility = m_DataStore.LoadVisibilityData(folder, hash);
        const bool core = m_DataStore.LoadSystemCore(folder, hash);
        const bool materials = m_DataStore.LoadMaterialData(folder, hash);
        if (workspace && visibility && core && materials)
            continue;
        ErrorStringF("Failed loading Enlighten system data for hash: 0x%s", FormatHash128(hash).c_str());
        // Nothing half-loaded stays: the next synchronisation tries the whole system again.
        m_DataStore.UnloadSystem(hash);
    }
}

void EnlightenRuntimeManager::LoadProbeSets(const std::string& folder, KeyedList<Hash128>& required)
{
    for (const Hash128& hash : required.Elements())
    {
        // A failed load is not handled here: AddProbeSet finds the data missing, warns and leaves
        // the set out.
        if (m_DataStore.FindProbeSetData(hash) == nullptr)
            m_DataStore.LoadProbeSetData(folder, hash);
    }
}

void EnlightenRuntimeManager::SyncSystems(KeyedList<Hash128>& required, bool unloadRemoved)
{
    SyncItems(m_CurrentSystems, required, unloadRemoved, &EnlightenRuntimeManager::RemoveSystem,
              &EnlightenRuntimeManager::AddSystem, &GIDataStore::UnloadSystem);
}

void EnlightenRuntimeManager::SyncProbeSets(KeyedList<Hash128>& required, bool unloadRemoved)
{
    SyncItems(m_CurrentProbeSets, required, unloadRemoved, &EnlightenRuntimeManager::RemoveProbeSet,
              &EnlightenRuntimeManager::AddProbeSet, &GIDataStore::UnloadProbeSet);
}

// Systems and probe sets follow the required list alike: those no longer required leave the kit
// (and, when asked, the store, once the kit is idle), the new ones are added, and the kit updates
// everything once when anything changed.
void EnlightenRuntimeManager::SyncItems(KeyedList<LoadedItemEntry>& current, KeyedList<Hash128>& required,
                                        bool unloadRemoved,
                                        void (EnlightenRuntimeManager::*removeFromKit)(const Hash128&),
                                        bool (EnlightenRuntimeManager::*add)(const Hash128&),
                                        void (GIDataStore::*unload)(const Hash128&))
{
    std::vector<Hash128> added;
    std::vector<LoadedItemEntry> removed;
    // Items present on both sides are left alone, so their results in the kit carry on.
    if (Difference(current, required, added, removed) == 0)
        return;
    // Each entry carries both names: the GUID for the kit and the maps, the key for the list and
    // the store. The entries are copies, so erasing from the current list does not disturb the
    // loop.
    for (const LoadedItemEntry& entry : removed)
    {
        (this->*removeFromKit)(entry.guid);
        m_GuidToDataHash.erase(entry.guid);
        current.Erase(entry.key);
    }
    bool changed = !removed.empty();
    for (const Hash128& hash : added)
        changed = (this->*add)(hash) || changed;
    if (changed && m_UpdateManager != nullptr)
        m_UpdateManager->UpdateAllSystems(kAllSystems);
    if (!unloadRemoved)
        return;
    // A second loop, because the removals above are only queued: the data must outlive them until
    // the flush.
    for (const LoadedItemEntry& entry : removed)
    {
        FlushBeforeUnload();
        (m_DataStore.*unload)(entry.key);
    }
}

void EnlightenRuntimeManager::RemoveSystem(const Hash128& guid)
{
    if (m_UpdateManager != nullptr)
        m_UpdateManager->RemoveSystem(ToKitGuid(guid));
    // The map holds plain pointers to systems that the kit frees, so the entry goes as soon as the
    // removal is queued.
    m_RegisteredSystems.erase(guid);
}

void EnlightenRuntimeManager::RemoveProbeSet(const Hash128& guid)
{
    if (m_UpdateManager != nullptr)
        m_UpdateManager->RemoveProbeSet(ToKitGuid(guid));
    m_RegisteredProbeSets.erase(guid);
}

// Hands the stored data of one hash to the kit and records the new system under its GUID. The
// lists and maps are touched only after the kit has accepted the system, so a false result leaves
// them as they were.
bool EnlightenRuntimeManager::AddSystem(const Hash128& dataHash)
{
    const RadiosityData* data = m_DataStore.FindRadiosityData(dataHash);
    if (data == nullptr || data->system == nullptr)
    {
        WarningStringF("Error adding Enlighten system data: %s. RadiosityData is missing.",
                       FormatHash128(dataHash).c_str());
        return false;
    }
    if (m_UpdateManager == nullptr)
        return false;
    gikit::System* system = m_UpdateManager->AllocateSystem(data->system.get(), data->inputWorkspace.get(),
                                                            data->visibilityData.get(), kSystemOutputFlags);
    if (system == nullptr)
    {
        ErrorStringF("Error adding Enlighten system %s: Failed to allocate system.", FormatHash128(dataHash).c_str());
        return false;
    }
    // Read before AddSystem, because a refused system no longer exists afterwards.
    const gikit::Guid kitGuid = system->GetGuid();
    // A refused system is freed by the kit; removing its GUID would take the system registered
    // under it before.
    if (!m_UpdateManager->AddSystem(system))
    {
        ErrorStringF("Error adding Enlighten system %s: Failed to add system to manager.",
                     FormatHash128(dataHash).c_str());
        return false;
    }
    // Sent as a command addressed by GUID, so it has to follow the registration that makes the
    // GUID known to the kit.
    EnqueueSystemGuidParameter(*m_UpdateManager, kitGuid, &gikit::System::SetEnvironmentGuid,
                               ToKitGuid(m_EnvironmentGuid));
    const Hash128 guid = FromKitGuid(kitGuid);
    m_CurrentSystems.Append(LoadedItemEntry{dataHash, guid});
    // The cast relies on the manager from CreateHLRTManager allocating AtlasedSystem objects; a
    // manager that allocates another type would break it.
    m_RegisteredSystems[guid] = static_cast<AtlasedSystem*>(system);
    m_GuidToDataHash[guid] = dataHash;
    // A new system has no albedo yet, so its first rendering is queued along with it.
    m_PendingAlbedoRenders.Insert(guid);
    return true;
}

// Gives the kit a probe set that writes its results straight into m_ProbeOutput, from the set's
// offset in the scene on. The checks before the allocation are what keeps the kit inside the
// buffer and the position list. As with AddSystem, nothing is recorded unless the kit accepts the
// set.
bool EnlightenRuntimeManager::AddProbeSet(const Hash128& dataHash)
{
    const ProbeSetData* data = m_DataStore.FindProbeSetData(dataHash);
    if (data == nullptr || data->core == nullptr || data->positions == nullptr)
    {
        WarningStringF("Error adding Enlighten probeset %s: Data not available.", FormatHash128(dataHash).c_str());
        return false;
    }
    const LightProbes::ProbeSetEntry probe{dataHash, ProbeSetIndex{}};
    // The binary search needs the index sorted by KeyLess. It stops at the first key that is not
    // smaller, which may be a different one, so the key is compared again below.
    const auto* found = std::lower_bound(
        m_ProbeSetIndex.begin(), m_ProbeSetIndex.end(), probe,
        [](const LightProbes::ProbeSetEntry& a, const LightProbes::ProbeSetEntry& b) { return KeyLess(a.key, b.key); });
    // A set that the scene's probes do not list is refused without a message, as is any set while
    // there is no manager.
    if (found == m_ProbeSetIndex.end() || found->key != dataHash || found->value.m_Offset < 0 ||
        m_UpdateManager == nullptr)
        return false;
    // The kit writes every probe of the set from the offset on: the scene's probes must hold them.
    const int64_t offset = found->value.m_Offset;
    // A set of 4 probes at offset 8 ends at 12 and fits a buffer of 12; at offset 10 it ends at 14
    // and is refused. The sum is taken in 64 bits so that it cannot wrap.
    if (offset + data->core->probeCount > static_cast<int64_t>(m_ProbeOutput.size()))
    {
        ErrorStringF("Error adding Enlighten probe set: probe set %s has %d probes from %lld on, past the %zu light "
                     "probes of the scene.",
                     FormatHash128(dataHash).c_str(), data->core->probeCount, static_cast<long long>(offset),
                     m_ProbeOutput.size());
        return false;
    }
    const std::vector<ProbePosition>& positions = data->positions->GetPositions();
    // The kit reads a position for every probe of the core.
    if (positions.size() < static_cast<size_t>(data->core->probeCount))
    {
        ErrorStringF("Error adding Enlighten probe set: probe set %s has %d probes but %zu positions.",
                     FormatHash128(dataHash).c_str(), data->core->probeCount, positions.size());
        return false;
    }
    // A set of no probes may start at the end of the buffer; a buffer of none gives no output.
    static_assert(std::is_standard_layout_v<SphericalHarmonicsL2> && offsetof(SphericalHarmonicsL2, sh) == 0);
    // The offset counts whole probes, not floats. The kit sees the same memory as plain floats,
    // which is why the coefficients must lie at the start of each element.
    float* output = m_ProbeOutput.empty() ? nullptr : reinterpret_cast<float*>(m_ProbeOutput.data() + offset);
    gikit::ProbeSet* probeSet = m_UpdateManager->AllocateProbeSet(
        data->core.get(), positions.empty() ? nullptr : positions.data(), kProbeCoefficientCount, output);
    if (probeSet == nullptr)
    {
        ErrorStringF("Error adding Enlighten probe set: Failed to allocate probe set %s.",
                     FormatHash128(dataHash).c_str());
        return false;
    }
    // Taken before the set is offered, since it must not be read from a set the kit has refused.
    const gikit::Guid kitGuid = probeSet->GetGuid();
    if (!m_UpdateManager->AddProbeSet(probeSet))
    {
        ErrorStringF("Error adding Enlighten probe set: Failed to add probe set %s to update manager.",
                     FormatHash128(dataHash).c_str());
        return false;
    }
    EnqueueProbeSetGuidParameter(*m_UpdateManager, kitGuid, &gikit::ProbeSet::SetEnvironmentGuid,
                                 ToKitGuid(m_EnvironmentGuid));
    const Hash128 guid = FromKitGuid(kitGuid);
    m_RegisteredProbeSets[guid] = probeSet;
    m_GuidToDataHash[guid] = dataHash;
    m_CurrentProbeSets.Append(LoadedItemEntry{dataHash, guid});
    return true;
}

// An empty required list turns every registered item into a removal. With unload set, their data
// leaves the store too; without it, they can be registered again from memory.
void EnlightenRuntimeManager::RemoveAll(bool unload)
{
    KeyedList<Hash128> none;
    SyncSystems(none, unload);
    SyncProbeSets(none, unload);
}

void EnlightenRuntimeManager::RemoveAllProbeSets()
{
    KeyedList<Hash128> none;
    SyncProbeSets(none, false);
}

// Follows what the store holds instead of what the mapping asks for.
void EnlightenRuntimeManager::SyncWithLoadedData()
{
    if (m_UpdateManager == nullptr)
    {
        // Registers everything loaded once it exists.
        RecreateUpdateManager();
        return;
    }
    SyncSystems(m_DataStore.GetLoadedSystems(), true);
    SyncProbeSets(m_DataStore.GetLoadedProbeSets(), true);
}

// Takes everything out of the kit first and frees the memory it worked on afterwards. The manager
// itself stays and can be filled again.
void EnlightenRuntimeManager::ClearAll()
{
    RemoveAll(true);
    FlushBeforeUnload();
    m_PendingAlbedoRenders.Clear();
    m_PendingAlbedoUploads.Clear();
    // Has to follow the flush: a system gives back its atlas users when it is destroyed, and a
    // record that still has users would be kept.
    m_AtlasTextures.ReleaseAll();
    m_GPUTextureAllocator.ReleaseCubemaps();
    m_CurrentLights.Clear();
    m_LastEnvironmentHash = Hash128();
    // A fresh store also drops data that was loaded but not registered, which RemoveAll does not
    // reach.
    m_DataStore = GIDataStore();
}

// Builds one table entry per atlas, at the same index as in the mapping. The first system of an
// atlas stands for all of them, since they share its textures.
void EnlightenRuntimeManager::PublishOutputTextures()
{
    LightmapSettings* settings = GetLightmapSettingsIfAny();
    if (settings == nullptr)
        return;
    const EnlightenSceneMapping& mapping = settings->GetSceneMapping();
    std::vector<DynamicLightmapTextureIDs> entries(mapping.m_SystemAtlases.size());
    for (size_t i = 0; i < mapping.m_SystemAtlases.size(); ++i)
    {
        const int32_t first = mapping.m_SystemAtlases[i].firstSystemId;
        // The entry keeps its default values instead of being left out, so the atlases after it
        // keep their index.
        if (first < 0 || static_cast<size_t>(first) >= mapping.m_Systems.size())
            continue;
        const EnlightenSystemInformation& system = mapping.m_Systems[static_cast<size_t>(first)];
        Texture2D* textures[AtlasTextureRecord::kTextureCount];
        for (int t = 0; t < AtlasTextureRecord::kTextureCount; ++t)
            textures[t] = GetAtlasOutputTexture(system.radiositySystemHash, t);
        // Only a missing irradiance texture is reported; the other two may be absent and then get
        // ID 0.
        if (textures[0] == nullptr)
            WarningStringF("GI output for inputsystem: %s (%s) is missing.",
                           FormatHash128(system.inputSystemHash).c_str(),
                           FormatHash128(system.radiositySystemHash).c_str());
        // The table is bound as it stands at draw time, so it holds the textures' device IDs.
        entries[i].lightmap = textures[0] != nullptr ? textures[0]->GetTextureID().value : 0;
        entries[i].directionality = textures[1] != nullptr ? textures[1]->GetTextureID().value : 0;
        entries[i].normal = textures[2] != nullptr ? textures[2]->GetTextureID().value : 0;
    }
    settings->SetDynamicLightmapTextures(entries.data(), entries.size());
}

// Queues the colour rather than applying it. False means that the renderer has no system in the
// mapping or that the system's data is not complete, so nothing was queued.
bool EnlightenRuntimeManager::UpdateRendererEmission(Renderer& renderer, const Vector4f& emissionColor)
{
    const EnlightenSceneMapping& mapping = CurrentSceneMapping();
    const EnlightenRendererInformation* info = mapping.FindRendererInformation(renderer.GetInstanceID());
    if (info == nullptr || info->systemId < 0 || static_cast<size_t>(info->systemId) >= mapping.m_Systems.size())
        return false;
    const EnlightenSystemInformation& system = mapping.m_Systems[static_cast<size_t>(info->systemId)];
    const RadiosityData* data = m_DataStore.FindRadiosityData(system.radiositySystemHash);
    if (data == nullptr || data->system == nullptr || data->materialData == nullptr)
        return false;
    // The data was looked up by the radiosity hash, but the entry is filed under the input system
    // hash. Repeated calls for one renderer add further entries in call order.
    m_PendingEmissions.push_back(PendingEmission{system.inputSystemHash, info->instanceHash, emissionColor});
    return true;
}

// The first of two steps: a successful rendering moves the system on to the uploads. After a
// failure nothing is queued for upload, and the caller decides whether to try again.
bool EnlightenRuntimeManager::RenderSystemAlbedo(const Hash128& systemGuid)
{
    if (!RenderSystemAlbedoAndEmission(this, systemGuid))
        return false;
    m_PendingAlbedoUploads.Insert(systemGuid);
    return true;
}

bool EnlightenRuntimeManager::IssueAlbedoUpdate(const Hash128& systemGuid)
{
    // The store is keyed by data hash, so the GUID is translated first.
    RadiosityData* data = m_DataStore.FindRadiosityData(FindDataHash(systemGuid));
    if (data == nullptr || m_UpdateManager == nullptr)
        return false;
    gikit::AlbedoBuffer* albedo = data->GetAlbedoBuffer();
    gikit::EmissionBuffer* emission = data->GetEmissiveBuffer();
    // Everything is checked before the command is queued, so that the kit is not handed half a set
    // of buffers.
    if (albedo == nullptr || emission == nullptr || data->GetDynamicMaterialWorkspace() == nullptr ||
        data->materialData == nullptr)
        return false;
    gikit::SystemAlbedoData albedoData;
    // The command carries plain pointers into the store's data, which therefore has to stay loaded
    // until the kit has been flushed.
    albedoData.albedo = albedo;
    albedoData.emission = emission;
    EnqueueSystemAlbedoData(*m_UpdateManager, ToKitGuid(systemGuid), &gikit::System::SetAlbedoData, albedoData);
    return true;
}

bool EnlightenRuntimeManager::RequestRendererAlbedoUpdate(int32_t rendererInstanceID)
{
    // The mapping's input system hash is used as the system's GUID here, the same key under which
    // AddSystem queues its renderings.
    const Hash128 guid = CurrentSceneMapping().GetInputSystemHashOfRenderer(rendererInstanceID);
    if (!guid.IsValid())
        return false;
    m_PendingAlbedoRenders.Insert(guid);
    return true;
}

void EnlightenRuntimeManager::RequestAllAlbedoUpdates()
{
    for (const auto& entry : m_RegisteredSystems)
        m_PendingAlbedoRenders.Insert(entry.first);
}

// An unknown GUID gives a default hash, not an error.
Hash128 EnlightenRuntimeManager::FindDataHash(const Hash128& guid) const
{
    auto found = m_GuidToDataHash.find(guid);
    return found != m_GuidToDataHash.end() ? found->second : Hash128();
}

// The kit owns the system, so the pointer is good only until the system is removed.
AtlasedSystem* EnlightenRuntimeManager::FindRegisteredSystem(const Hash128& systemGuid) const
{
    auto found = m_RegisteredSystems.find(systemGuid);
    return found != m_RegisteredSystems.end() ? found->second : nullptr;
}

gikit::ProbeSet* EnlightenRuntimeManager::FindRegisteredProbeSet(const Hash128& probeSetGuid) const
{
    auto found = m_RegisteredProbeSets.find(probeSetGuid);
    return found != m_RegisteredProbeSets.end() ? found->second : nullptr;
}

// Turns a system's GUID into its place in the atlas, as far as the mapping knows it, and lets the
// atlas textures do the rest. A non-null result means one more user on the record, which the
// caller must give back.
uint8_t* EnlightenRuntimeManager::AcquireAtlasOutput(const Hash128& systemGuid, int outputIndex, int32_t outputWidth,
                                                     int32_t outputHeight, AtlasTextureRecord*& record)
{
    record = nullptr;
    const EnlightenSceneMapping& mapping = CurrentSceneMapping();
    const EnlightenSystemInformation* system = mapping.FindSystem(systemGuid);
    const EnlightenSystemAtlasInformation* atlas = mapping.GetAtlasOfSystem(system);
    // The lines below use the system without a test of its own, relying on a missing system having
    // no atlas.
    if (atlas == nullptr)
        return nullptr;
    AtlasPlacement placement;
    placement.atlasHash = atlas->atlasHash;
    placement.atlasSize = atlas->atlasSize;
    placement.offsetX = system->atlasOffsetX;
    placement.offsetY = system->atlasOffsetY;
    placement.outputWidth = outputWidth;
    placement.outputHeight = outputHeight;
    const RadiosityData* data = m_DataStore.FindRadiosityData(system->radiositySystemHash);
    // May be null: output 0 does not need the image, while output 1 then fails in WriteOutput.
    const gikit::RGBXTexture* directionality = data != nullptr ? data->texture.get() : nullptr;
    return m_AtlasTextures.AcquireOutput(placement, outputIndex, directionality, record);
}

int32_t EnlightenRuntimeManager::GetAtlasRowBytes(const Hash128& systemGuid) const
{
    const EnlightenSystemAtlasInformation* atlas = CurrentSceneMapping().FindAtlasOfSystem(systemGuid);
    // An atlas of 512 texels gives 2048 bytes. 0 means no atlas, in which case AcquireAtlasOutput
    // gives no address either.
    return atlas != nullptr ? AtlasTextures::RowBytes(atlas->atlasSize) : 0;
}

// Goes from the data hash to the registered entry, from its GUID to the system, and from there to
// the atlas record. Any missing link gives null, including a system that has not made its first
// output texture yet.
Texture2D* EnlightenRuntimeManager::GetAtlasOutputTexture(const Hash128& dataHash, int textureIndex)
{
    std::optional<size_t> position = m_CurrentSystems.Find(dataHash);
    if (!position)
        return nullptr;
    const AtlasedSystem* system = FindRegisteredSystem(m_CurrentSystems.Elements()[*position].guid);
    const AtlasTextureRecord* record = system != nullptr ? system->GetAtlasRecord() : nullptr;
    return record != nullptr ? m_AtlasTextures.GetTexture(*record, textureIndex) : nullptr;
}
