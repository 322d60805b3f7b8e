#pragma once

#include "Platform/Enlighten/KitData.h"
#include "Platform/Enlighten/KitWorkspaces.h"
#include "Runtime/GI/Enlighten/GIDataFiles.h"
#include "Runtime/GI/Enlighten/KeyedList.h"

#include <map>
#include <memory>
#include <string_view>
#include <vector>

// One probe's position entry as the "pos" file holds it.
struct ProbePosition
{
    float x = 0;
    float y = 0;
    float z = 0;
    float w = 0;
};
static_assert(sizeof(ProbePosition) == 16);

// The positions of a probe set's probes.
class ProbeSetPositions
{
public:
    // A count, then that many 16-byte entries; false for a count the stream cannot back.
    bool Read(gikit::Stream& stream);
    const std::vector<ProbePosition>& GetPositions() const { return m_Positions; }

private:
    std::vector<ProbePosition> m_Positions;
};

// The loaded data of one system, each member null until its file was read. The surface inputs
// the albedo and emission renders fill are made together, on the first request of any of them,
// once the core, the input workspace and the material data are loaded.
struct RadiosityData
{
    gikit::KitPtr<gikit::InputWorkspace> inputWorkspace;
    gikit::KitPtr<gikit::VisibilityData> visibilityData;
    gikit::KitPtr<gikit::RadiosityCore> system;
    gikit::KitPtr<gikit::AlbedoMaterialData> materialData;
    gikit::KitPtr<gikit::RGBXTexture> texture;
    std::unique_ptr<ChartMap> chartMap;

    // Each makes the surface inputs first when its member is missing; null when they cannot be made.
    uint8_t* GetAlbedoTextureData();
    uint8_t* GetEmissiveTextureData();
    gikit::AlbedoBuffer* GetAlbedoBuffer();
    gikit::EmissionBuffer* GetEmissiveBuffer();
    gikit::DynamicMaterialWorkspace* GetDynamicMaterialWorkspace();
    // The texture data blocks as they are, never made here.
    const uint8_t* PeekAlbedoTextureData() const { return m_AlbedoTextureData.get(); }
    const uint8_t* PeekEmissiveTextureData() const { return m_EmissiveTextureData.get(); }
    // The size of the albedo image the kit wants; false without a core.
    bool GetAlbedoResolution(int32_t& width, int32_t& height) const;

private:
    bool CreateSurfaceInputs();
    template<typename T>
    T* MadeOnDemand(gikit::KitPtr<T>& member)
    {
        if (!member)
            CreateSurfaceInputs();
        return member.get();
    }

    gikit::KitPtr<uint8_t> m_AlbedoTextureData;
    gikit::KitPtr<uint8_t> m_EmissiveTextureData;
    gikit::KitPtr<gikit::DynamicMaterialWorkspace> m_DynamicMaterialWorkspace;
    gikit::KitPtr<gikit::AlbedoBuffer> m_AlbedoBuffer;
    gikit::KitPtr<gikit::EmissionBuffer> m_EmissiveBuffer;
};

struct ProbeSetData
{
    gikit::KitPtr<gikit::ProbeSetCore> core;
    gikit::KitPtr<ProbeSetPositions> positions;
};

// The GI data of every system and probe set that a loaded scene needs, keyed by data hash. Items
// load file by file from a scene's GI folder; a load is committed once the caller has loaded all it
// needs, and what no required set holds any more is freed. Main thread only; the caller makes sure
// the kit no longer reads what is unloaded.
class GIDataStore
{
public:
    // Each loads one file into the hash's record (created by the first successful load); a file
    // that is missing or does not parse is logged and leaves the record as it was.
    bool LoadInputWorkspace(std::string_view folder, const Hash128& hash);
    bool LoadVisibilityData(std::string_view folder, const Hash128& hash);
    bool LoadMaterialData(std::string_view folder, const Hash128& hash);
    // The core with its texture and chart map; without all three the hash's whole record goes.
    bool LoadSystemCore(std::string_view folder, const Hash128& hash);
    // The core and positions; without the positions the core goes too.
    bool LoadProbeSetData(std::string_view folder, const Hash128& hash);

    void UnloadSystem(const Hash128& hash);
    void UnloadProbeSet(const Hash128& hash);
    // What was loaded since the last commit joins the loaded items.
    void CommitLoaded();
    // Frees every loaded item whose hash the required set lacks.
    void UnloadUnrequiredSystems(KeyedList<Hash128>& required);
    void UnloadUnrequiredProbeSets(KeyedList<Hash128>& required);

    RadiosityData* FindRadiosityData(const Hash128& hash);
    ProbeSetData* FindProbeSetData(const Hash128& hash);
    KeyedList<Hash128>& GetLoadedSystems() { return m_LoadedSystems; }
    KeyedList<Hash128>& GetLoadedProbeSets() { return m_LoadedProbeSets; }

private:
    struct HashLess
    {
        bool operator()(const Hash128& a, const Hash128& b) const { return KeyLess(a, b); }
    };

    KeyedList<Hash128> m_LoadedSystems;
    KeyedList<Hash128> m_NewlyLoadedSystems;
    std::map<Hash128, RadiosityData, HashLess> m_RadiosityData;
    KeyedList<Hash128> m_LoadedProbeSets;
    KeyedList<Hash128> m_NewlyLoadedProbeSets;
    std::map<Hash128, ProbeSetData, HashLess> m_ProbeSetData;
};
