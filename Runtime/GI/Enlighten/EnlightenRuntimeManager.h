#pragma once

#include "Platform/Enlighten/KitUpdateManager.h"
#include "Runtime/CoreServices/Containers/dynamic_array.h"
#include "Runtime/CoreServices/Math/SphericalHarmonicsL2.h"
#include "Runtime/CoreServices/Math/Vector4.h"
#include "Runtime/GI/Enlighten/AtlasTextures.h"
#include "Runtime/GI/Enlighten/GIChangeDetection.h"
#include "Runtime/GI/Enlighten/GIDataStore.h"
#include "Runtime/GI/Enlighten/GIEnvironmentUpdate.h"
#include "Runtime/GI/Enlighten/KestrumGPUTextureAllocator.h"
#include "Runtime/GI/Enlighten/KeyedList.h"
#include "Runtime/GI/Enlighten/OrderedGuidQueue.h"
#include "Runtime/Interfaces/IEnlighten.h"
#include "Runtime/Rendering/Lighting/LightProbes.h"

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

class AtlasedSystem;
class HLRTManager;
struct EnlightenSceneMapping;
struct GISettings;

// The engine's side of realtime global illumination, one per process (the GI module makes it). It
// follows the active scene mapping: loads the GI data of every system and probe set the mapping
// names, registers them with the kit's update manager, and unregisters and unloads what the
// mapping no longer names. It owns the systems' atlas output textures, which it publishes to the
// lightmap settings, and the light-probe output buffer the scene's light probes read. Main thread
// only; the kit runs queued commands on its own thread, and everything whose data is freed is
// flushed out of the kit first.
class EnlightenRuntimeManager final : public IEnlighten
{
public:
    EnlightenRuntimeManager();
    ~EnlightenRuntimeManager();
    EnlightenRuntimeManager(const EnlightenRuntimeManager&) = delete;
    EnlightenRuntimeManager& operator=(const EnlightenRuntimeManager&) = delete;

    bool UpdateRendererEmission(Renderer& renderer, const Vector4f& emissionColor) override;
    bool RequestRendererAlbedoUpdate(int32_t rendererInstanceID) override;
    void LoadSceneData(int32_t sceneHandle) override;
    void SyncWithSceneMapping(const char* folder) override;
    void RequestAllAlbedoUpdates() override;

    // The GI folder of a scene: <folder>/GI/<name without extension> of the build settings' path of
    // its build index, or of its own path when it has none (-1).
    static std::string GetSceneGIFolder(const std::string& scenePath, int32_t buildIndex);
    // A new update manager with the wanted worker count; everything loaded is registered again.
    void RecreateUpdateManager();
    // Hands the scene's bounce, output scale and coherence threshold to the kit when they changed
    // (or always when forced), and has every system solved again.
    void ApplyGISettings(bool force);
    // The workers for this many processors: the lightmap settings' CPU usage share of them, at
    // least one.
    static int ComputeWorkerThreadCount(int processorCount);
    // The data hash of a registered system or probe set; zero for an unknown GUID.
    Hash128 FindDataHash(const Hash128& guid) const;
    void PublishOutputTextures();

    // The albedo and emission of a pending system are rendered (true: it waits for upload), and a
    // rendered one is handed to the kit.
    bool RenderSystemAlbedo(const Hash128& systemGuid);
    bool IssueAlbedoUpdate(const Hash128& systemGuid);

    // A renderer's new emission colour, kept until the per-frame update writes it into its
    // system's emission while no kit run reads it.
    struct PendingEmission
    {
        Hash128 systemGuid;
        Hash128 instanceHash;
        Vector4f colour{0.0f, 0.0f, 0.0f, 0.0f};
    };
    std::vector<PendingEmission>& GetPendingEmissions() { return m_PendingEmissions; }

    // The atlas output of a system: the address of its first texel in the atlas texture of the
    // output, the record it writes into through `record`. Null (and no record) when the system has
    // no atlas in the mapping or its output does not fit there.
    uint8_t* AcquireAtlasOutput(const Hash128& systemGuid, int outputIndex, int32_t outputWidth, int32_t outputHeight,
                                AtlasTextureRecord*& record);
    // Bytes of one row of the system's atlas textures; 0 without an atlas.
    int32_t GetAtlasRowBytes(const Hash128& systemGuid) const;
    // Texture 0-2 of the atlas record of the registered system with the data hash, or null.
    Texture2D* GetAtlasOutputTexture(const Hash128& dataHash, int textureIndex);

    // The state the per-frame update works on.
    HLRTManager* GetUpdateManager() const { return m_UpdateManager; }
    int GetWorkerThreadCount() const { return m_WorkerThreadCount; }
    int GetProcessorCount() const { return m_ProcessorCount; }
    OrderedGuidQueue& GetPendingAlbedoRenders() { return m_PendingAlbedoRenders; }
    OrderedGuidQueue& GetPendingAlbedoUploads() { return m_PendingAlbedoUploads; }
    GIDataStore& GetDataStore() { return m_DataStore; }
    AtlasTextures& GetAtlasTextures() { return m_AtlasTextures; }
    KeyedList<LightListEntry>& GetCurrentLights() { return m_CurrentLights; }
    const Hash128& GetEnvironmentGuid() const { return m_EnvironmentGuid; }
    int32_t GetEnvironmentResolution() const { return m_EnvironmentResolution; }
    Hash128& GetLastEnvironmentHash() { return m_LastEnvironmentHash; }
    GIEnvironmentBuffer& GetEnvironmentBuffer() { return m_EnvironmentBuffer; }
    GILightFalloffTable& GetLightFalloffTable() { return m_LightFalloffTable; }
    const gikit::UpdateParameters& GetUpdateParameters() const { return m_UpdateParameters; }
    const dynamic_array<SphericalHarmonicsL2>& GetProbeOutput() const { return m_ProbeOutput; }
    AtlasedSystem* FindRegisteredSystem(const Hash128& systemGuid) const;
    gikit::ProbeSet* FindRegisteredProbeSet(const Hash128& probeSetGuid) const;
    size_t GetRegisteredSystemCount() const { return m_RegisteredSystems.size(); }
    size_t GetRegisteredProbeSetCount() const { return m_RegisteredProbeSets.size(); }

    // The scene's GI settings (the defaults without lightmap settings).
    static const GISettings& GetCurrentGISettings();

private:
    struct HashLess
    {
        bool operator()(const Hash128& a, const Hash128& b) const { return KeyLess(a, b); }
    };

    void LoadSystems(const std::string& folder, KeyedList<Hash128>& required);
    void LoadProbeSets(const std::string& folder, KeyedList<Hash128>& required);
    void SyncSystems(KeyedList<Hash128>& required, bool unloadRemoved);
    void SyncProbeSets(KeyedList<Hash128>& required, bool unloadRemoved);
    void SyncItems(KeyedList<LoadedItemEntry>& current, KeyedList<Hash128>& required, bool unloadRemoved,
                   void (EnlightenRuntimeManager::*removeFromKit)(const Hash128& guid),
                   bool (EnlightenRuntimeManager::*add)(const Hash128& dataHash),
                   void (GIDataStore::*unload)(const Hash128& dataHash));
    void RemoveSystem(const Hash128& guid);
    void RemoveProbeSet(const Hash128& guid);
    bool AddSystem(const Hash128& dataHash);
    bool AddProbeSet(const Hash128& dataHash);
    void RemoveAll(bool unload);
    void RemoveAllProbeSets();
    void SyncWithLoadedData();
    void ClearAll();
    void ReleaseUpdateManager();
    void FlushUpdateManager();
    // Every free of data the kit may read comes after this.
    void FlushBeforeUnload();
    // Sizes the probe output to the scene's probes, zeroed; the probe sets writing into the old
    // buffer are unregistered first, to register again at their places in the new one.
    void ResizeProbeOutput(size_t probeCount);

    OrderedGuidQueue m_PendingAlbedoRenders;
    OrderedGuidQueue m_PendingAlbedoUploads;
    std::vector<PendingEmission> m_PendingEmissions;
    GIDataStore m_DataStore;
    int m_WorkerThreadCount = 1;
    HLRTManager* m_UpdateManager = nullptr;
    gikit::UpdateParameters m_UpdateParameters;
    KestrumGPUTextureAllocator m_GPUTextureAllocator;
    std::map<Hash128, Hash128, HashLess> m_GuidToDataHash;
    std::map<Hash128, AtlasedSystem*, HashLess> m_RegisteredSystems;
    AtlasTextures m_AtlasTextures;
    KeyedList<LightListEntry> m_CurrentLights;
    std::map<Hash128, gikit::ProbeSet*, HashLess> m_RegisteredProbeSets;
    dynamic_array<SphericalHarmonicsL2> m_ProbeOutput;
    KeyedList<LoadedItemEntry> m_CurrentSystems;
    KeyedList<LoadedItemEntry> m_CurrentProbeSets;
    // The probe-set index of the scene's light probes, as of the last synchronisation.
    dynamic_array<LightProbes::ProbeSetEntry> m_ProbeSetIndex;
    Hash128 m_EnvironmentGuid;
    int32_t m_EnvironmentResolution = 8;
    Hash128 m_LastEnvironmentHash;
    int m_ProcessorCount = 1;
    GIEnvironmentBuffer m_EnvironmentBuffer;
    GILightFalloffTable m_LightFalloffTable;
};
