#pragma once

#include "Runtime/CoreServices/Containers/dynamic_array.h"
#include "Runtime/CoreServices/Hashing/Hash128.h"
#include "Runtime/CoreServices/Math/Vector4.h"
#include "Runtime/ObjectModel/Objects/PPtr.h"

#include <cstddef>
#include <cstdint>

// The table baked with a scene that ties its renderers to the realtime global-illumination
// systems: which system lights each renderer and where, which atlas each system's output goes
// into, the scene's probe sets and how terrains are cut into systems. Stored inside the scene's
// lightmap settings as "m_EnlightenSceneMapping". Indices are into the arrays below.

struct EnlightenRendererInformation
{
    PPtr<Object> renderer;
    // Scale (x, y) and offset (z, w) of the renderer's realtime lightmap in its system's output.
    Vector4f dynamicLightmapSTInSystem{0.0f, 0.0f, 0.0f, 0.0f};
    int32_t systemId = 0;
    Hash128 instanceHash;

    static const char* GetTypeString() { return "EnlightenRendererInformation"; }
    static constexpr size_t kMinimumStreamedSize = 48;
    template<class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.TransferWithTypeString(renderer, "renderer", "PPtr<Object>");
        transfer.Transfer(dynamicLightmapSTInSystem, "dynamicLightmapSTInSystem");
        transfer.Transfer(systemId, "systemId");
        transfer.Transfer(instanceHash, "instanceHash");
    }
};

struct EnlightenSystemInformation
{
    // The system's renderers are rendererSize records from rendererIndex on.
    uint32_t rendererIndex = 0;
    uint32_t rendererSize = 0;
    int32_t atlasIndex = 0;
    int32_t atlasOffsetX = 0;
    int32_t atlasOffsetY = 0;
    Hash128 inputSystemHash;
    Hash128 radiositySystemHash;

    static const char* GetTypeString() { return "EnlightenSystemInformation"; }
    static constexpr size_t kMinimumStreamedSize = 52;
    static constexpr bool kMightContainReferences = false;
    template<class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(rendererIndex, "rendererIndex");
        transfer.Transfer(rendererSize, "rendererSize");
        transfer.Transfer(atlasIndex, "atlasIndex");
        transfer.Transfer(atlasOffsetX, "atlasOffsetX");
        transfer.Transfer(atlasOffsetY, "atlasOffsetY");
        transfer.Transfer(inputSystemHash, "inputSystemHash");
        transfer.Transfer(radiositySystemHash, "radiositySystemHash");
    }
};

struct EnlightenSystemAtlasInformation
{
    int32_t atlasSize = 0;
    Hash128 atlasHash;
    int32_t firstSystemId = 0;

    static const char* GetTypeString() { return "EnlightenSystemAtlasInformation"; }
    static constexpr size_t kMinimumStreamedSize = 24;
    static constexpr bool kMightContainReferences = false;
    template<class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(atlasSize, "atlasSize");
        transfer.Transfer(atlasHash, "atlasHash");
        transfer.Transfer(firstSystemId, "firstSystemId");
    }
};

// A terrain cut into numChunksInX x numChunksInY systems, the first of which is firstSystemId.
struct EnlightenTerrainChunksInformation
{
    int32_t firstSystemId = 0;
    int32_t numChunksInX = 0;
    int32_t numChunksInY = 0;

    static const char* GetTypeString() { return "EnlightenTerrainChunksInformation"; }
    static constexpr size_t kMinimumStreamedSize = 12;
    static constexpr bool kMemoryIsStreamLayout = true;
    static constexpr bool kMightContainReferences = false;
    template<class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(firstSystemId, "firstSystemId");
        transfer.Transfer(numChunksInX, "numChunksInX");
        transfer.Transfer(numChunksInY, "numChunksInY");
    }
};
static_assert(sizeof(EnlightenTerrainChunksInformation) == 12);

// The systems one loaded scene contributed: count systems from first on. The two reserved words
// are always 0.
struct SceneRange
{
    uint64_t reserved[2] = {0, 0};
    int32_t sceneHandle = 0;
    int32_t first = 0;
    int32_t count = 0;
};
typedef dynamic_array<SceneRange> SceneRangeList;

// The index of the scene's range, -1 when it has none.
int32_t FindSceneRange(const SceneRangeList& ranges, int32_t sceneHandle);
void AppendSceneRange(SceneRangeList& ranges, int32_t sceneHandle, int32_t first, int32_t count);
// The list becomes one range (handle, 0, count), or stays empty for a count of 0.
void ResetSceneRanges(SceneRangeList& ranges, int32_t sceneHandle, int32_t count);

class BaseRenderer;
class Renderer;

// One entry of the renderer lookup: a renderer instance ID and its index into m_Renderers.
struct EnlightenRendererLookupEntry
{
    int32_t instanceID = 0;
    int32_t index = 0;
};

struct EnlightenSceneMapping
{
    dynamic_array<EnlightenRendererInformation> m_Renderers;
    dynamic_array<EnlightenSystemInformation> m_Systems;
    dynamic_array<Hash128> m_Probesets;
    dynamic_array<EnlightenSystemAtlasInformation> m_SystemAtlases;
    dynamic_array<EnlightenTerrainChunksInformation> m_TerrainChunks;
    // Not stored: the systems of each loaded scene, and (renderer instance ID, index into
    // m_Renderers) sorted by instance ID, the first entry of an instance ID kept.
    SceneRangeList m_SceneRanges;
    dynamic_array<EnlightenRendererLookupEntry> m_RendererLookup;

    // Lookups. Indices come from scene data: any outside its array answers nothing.
    const EnlightenRendererInformation* GetRendererOfSystem(int32_t systemIndex) const;
    int32_t GetSystemRendererCount(int32_t systemIndex) const;
    // Through the lookup: rebuilt by loading, AppendScene and RemoveScene (RebuildRendererLookup).
    const EnlightenRendererInformation* FindRendererInformation(int32_t rendererInstanceID) const;
    // The zero hash for an unknown renderer.
    Hash128 GetInputSystemHashOfRenderer(int32_t rendererInstanceID) const;
    void GetRadiositySystemHashes(dynamic_array<Hash128>& out) const;
    void GetProbesetHashes(dynamic_array<Hash128>& out) const;
    int32_t FindSystemIndex(const Hash128& inputSystemHash) const;
    const EnlightenSystemInformation* FindSystem(const Hash128& inputSystemHash) const;
    const EnlightenSystemAtlasInformation* GetAtlasOfSystem(const EnlightenSystemInformation* system) const;
    const EnlightenSystemAtlasInformation* FindAtlasOfSystem(const Hash128& inputSystemHash) const;
    // The counts may be null.
    bool GetTerrainChunksOfRenderer(int32_t& firstSystemId, int32_t rendererInstanceID, int32_t* numChunksInX,
                                    int32_t* numChunksInY) const;
    // Scale (x, y) and offset (z, w) of the chunk with the input hash in its terrain's atlas.
    bool GetTerrainChunkUVTransform(Vector4f& scaleOffset, int32_t rendererInstanceID,
                                    const Hash128& inputSystemHash) const;
    bool GetTerrainChunkCounts(int32_t& numChunksInX, int32_t& numChunksInY, const Hash128& inputSystemHash) const;

    // Scene slices.
    void ResetSceneRanges(int32_t sceneHandle);
    // Adds another scene's tables after these, their indices moved past the present entries.
    void AppendScene(int32_t sceneHandle, const EnlightenSceneMapping& other);
    // Removes range k's systems with their renderers, atlases and terrains. -1 when it was the last
    // range (or k names none); otherwise the first atlas after the removed ones in the low word
    // and the (negative) atlas shift in the high word.
    int64_t RemoveScene(int32_t rangeIndex);
    void RebuildRendererLookup();
    // Indices of stored records must stay inside the arrays they name: a mapping with a record
    // that leaves them is logged and treated as empty. True when it was kept.
    bool CheckLoadedIndices();

    static const char* GetTypeString() { return "EnlightenSceneMapping"; }
    static constexpr size_t kMinimumStreamedSize = 20;
    template<class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(m_Renderers, "m_Renderers");
        transfer.Transfer(m_Systems, "m_Systems");
        transfer.Transfer(m_Probesets, "m_Probesets");
        transfer.Transfer(m_SystemAtlases, "m_SystemAtlases");
        transfer.Transfer(m_TerrainChunks, "m_TerrainChunks");
        if constexpr (TransferFunction::kIsReading)
        {
            CheckLoadedIndices();
            RebuildRendererLookup();
        }
    }
};

// The renderer information's realtime lightmap scale and offset; for a statically batched
// renderer its own realtime scale and offset are taken out.
Vector4f GetRendererDynamicLightmapST(const BaseRenderer* renderer, const EnlightenRendererInformation& info);

// Appends every live renderer that is a scene instance (not from a file).
void FindSceneRenderers(dynamic_array<Renderer*>& out);
