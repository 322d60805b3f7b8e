/*
 * Answers lookups on the tables that tie renderers to global-illumination systems, and joins or
 * splits those tables as scenes are added and removed. Records refer to each other by array
 * position: a renderer to its system, a system to a run of renderers and an atlas, an atlas and a
 * terrain to their first system. AppendScene puts a scene's records behind the present ones, and
 * RemoveScene cuts them out again, so both must shift the indices of the records that moved.
 * m_SceneRanges tells which systems belong to which scene. Both end by rebuilding
 * m_RendererLookup, the sorted list that FindRendererInformation searches.
 */
#include "Runtime/Rendering/Lighting/EnlightenSceneMapping.h"

#include "Runtime/CoreServices/Logging/LogSink.h"
#include "Runtime/ObjectModel/Objects/Object.h"
#include "Runtime/Rendering/Renderer.h"

#include <algorithm>

namespace
{
// Takes a signed 64-bit index so that int32_t fields, uint32_t values and 64-bit sums can all be
// tested without wrapping. The sign is tested first, since -1 cast to uint64_t would be a huge
// positive number.
template<class T>
bool IsMappingIndexIn(const dynamic_array<T>& array, int64_t index)
{
    return index >= 0 && static_cast<uint64_t>(index) < array.size();
}

template<class T>
void AppendMappingEntries(dynamic_array<T>& to, const dynamic_array<T>& from)
{
    for (const T& entry : from)
        to.push_back(entry);
}

// Erases [first, last) after fitting it to the array: in an array of 5, the range 3 to 9 erases
// entries 3 and 4. A last below first is raised to first, which erases nothing.
template<class T>
void EraseMappingRange(dynamic_array<T>& array, size_t first, size_t last)
{
    first = std::min(first, array.size());
    last = std::min(std::max(last, first), array.size());
    array.erase(array.begin() + first, array.begin() + last);
}
}

// Linear search; if a handle occurs twice, the earlier range is returned.
int32_t FindSceneRange(const SceneRangeList& ranges, int32_t sceneHandle)
{
    for (size_t i = 0; i < ranges.size(); ++i)
        if (ranges[i].sceneHandle == sceneHandle)
            return static_cast<int32_t>(i);
    return -1;
}

// Records the range even for a count of 0, so a scene without systems appended through AppendScene
// can still be found and removed by its handle.
void AppendSceneRange(SceneRangeList& ranges, int32_t sceneHandle, int32_t first, int32_t count)
{
    SceneRange& range = ranges.push_back();
    // Assigning a fresh record gives the reserved words their zeros, whatever the new slot held.
    range = SceneRange();
    range.sceneHandle = sceneHandle;
    range.first = first;
    range.count = count;
}

void ResetSceneRanges(SceneRangeList& ranges, int32_t sceneHandle, int32_t count)
{
    ranges.clear();
    // A negative count is treated like 0 and leaves the list empty.
    if (count > 0)
        AppendSceneRange(ranges, sceneHandle, 0, count);
}

// Gives the first renderer record of the system, or null when either index leads outside its
// table.
const EnlightenRendererInformation* EnlightenSceneMapping::GetRendererOfSystem(int32_t systemIndex) const
{
    if (!IsMappingIndexIn(m_Systems, systemIndex))
        return nullptr;
    // The second check matters even for loaded data: CheckLoadedIndices accepts a system with
    // rendererSize 0 whose rendererIndex is one past the end, such as index 5 in a table of 5.
    const uint32_t rendererIndex = m_Systems[static_cast<size_t>(systemIndex)].rendererIndex;
    return rendererIndex < m_Renderers.size() ? &m_Renderers[rendererIndex] : nullptr;
}

int32_t EnlightenSceneMapping::GetSystemRendererCount(int32_t systemIndex) const
{
    if (!IsMappingIndexIn(m_Systems, systemIndex))
        return 0;
    return static_cast<int32_t>(m_Systems[static_cast<size_t>(systemIndex)].rendererSize);
}

// Must run after each change to m_Renderers, because the entries hold positions in that array. The
// result is sorted by instance ID and has one entry per ID.
void EnlightenSceneMapping::RebuildRendererLookup()
{
    m_RendererLookup.clear();
    for (size_t i = 0; i < m_Renderers.size(); ++i)
        m_RendererLookup.push_back({m_Renderers[i].renderer.GetInstanceID(), static_cast<int32_t>(i)});
    // The sort has to be stable for std::unique to keep the lowest table index of an ID. Renderers
    // with IDs 7, 3, 7 sort to (3, 1), (7, 0), (7, 2), and the last entry is then dropped.
    std::stable_sort(m_RendererLookup.begin(), m_RendererLookup.end(),
                     [](const EnlightenRendererLookupEntry& a, const EnlightenRendererLookupEntry& b) {
                         return a.instanceID < b.instanceID;
                     });
    auto last = std::unique(m_RendererLookup.begin(), m_RendererLookup.end(),
                            [](const EnlightenRendererLookupEntry& a, const EnlightenRendererLookupEntry& b) {
                                return a.instanceID == b.instanceID;
                            });
    m_RendererLookup.erase(last, m_RendererLookup.end());
}

// Binary search that relies on the order made by RebuildRendererLookup. The pointer refers into
// m_Renderers, so it must not be kept across AppendScene or RemoveScene.
const EnlightenRendererInformation* EnlightenSceneMapping::FindRendererInformation(int32_t rendererInstanceID) const
{
    auto found =
        std::lower_bound(m_RendererLookup.begin(), m_RendererLookup.end(), rendererInstanceID,
                         [](const EnlightenRendererLookupEntry& entry, int32_t key) { return entry.instanceID < key; });
    // lower_bound stops at the first ID not below the key, which may be a larger one, so equality
    // is tested too. The index check makes an entry that no longer fits m_Renderers answer null.
    if (found == m_RendererLookup.end() || found->instanceID != rendererInstanceID ||
        !IsMappingIndexIn(m_Renderers, found->index))
        return nullptr;
    return &m_Renderers[static_cast<size_t>(found->index)];
}

Hash128 EnlightenSceneMapping::GetInputSystemHashOfRenderer(int32_t rendererInstanceID) const
{
    const EnlightenRendererInformation* info = FindRendererInformation(rendererInstanceID);
    if (info == nullptr || !IsMappingIndexIn(m_Systems, info->systemId))
        return Hash128();
    return m_Systems[static_cast<size_t>(info->systemId)].inputSystemHash;
}

// The order is that of m_Systems, so position i in the output belongs to system i; the previous
// content of out is dropped.
void EnlightenSceneMapping::GetRadiositySystemHashes(dynamic_array<Hash128>& out) const
{
    out.clear();
    for (const EnlightenSystemInformation& system : m_Systems)
        out.push_back(system.radiositySystemHash);
}

void EnlightenSceneMapping::GetProbesetHashes(dynamic_array<Hash128>& out) const
{
    out.clear();
    for (const Hash128& hash : m_Probesets)
        out.push_back(hash);
}

// Linear search over the systems; of several systems with the same input hash the first is found.
int32_t EnlightenSceneMapping::FindSystemIndex(const Hash128& inputSystemHash) const
{
    for (size_t i = 0; i < m_Systems.size(); ++i)
        if (m_Systems[i].inputSystemHash == inputSystemHash)
            return static_cast<int32_t>(i);
    return -1;
}

const EnlightenSystemInformation* EnlightenSceneMapping::FindSystem(const Hash128& inputSystemHash) const
{
    const int32_t index = FindSystemIndex(inputSystemHash);
    return index >= 0 ? &m_Systems[static_cast<size_t>(index)] : nullptr;
}

// Accepts null so that the result of FindSystem can be passed straight in, as FindAtlasOfSystem
// does.
const EnlightenSystemAtlasInformation* EnlightenSceneMapping::GetAtlasOfSystem(
    const EnlightenSystemInformation* system) const
{
    if (system == nullptr || !IsMappingIndexIn(m_SystemAtlases, system->atlasIndex))
        return nullptr;
    return &m_SystemAtlases[static_cast<size_t>(system->atlasIndex)];
}

const EnlightenSystemAtlasInformation* EnlightenSceneMapping::FindAtlasOfSystem(const Hash128& inputSystemHash) const
{
    return GetAtlasOfSystem(FindSystem(inputSystemHash));
}

namespace
{
// The renderer a terrain is known by: that of its first chunk system's first renderer entry (0
// when the indices lead nowhere).
int32_t TerrainRendererOf(const EnlightenSceneMapping& mapping, const EnlightenTerrainChunksInformation& terrain)
{
    const EnlightenRendererInformation* info = mapping.GetRendererOfSystem(terrain.firstSystemId);
    return info != nullptr ? info->renderer.GetInstanceID() : 0;
}

const EnlightenSystemInformation* MappingSystemAt(const EnlightenSceneMapping& mapping, int64_t index)
{
    return IsMappingIndexIn(mapping.m_Systems, index) ? &mapping.m_Systems[static_cast<size_t>(index)] : nullptr;
}
}

// The outputs are written only on success; on false they keep the caller's values.
bool EnlightenSceneMapping::GetTerrainChunksOfRenderer(int32_t& firstSystemId, int32_t rendererInstanceID,
                                                       int32_t* numChunksInX, int32_t* numChunksInY) const
{
    for (const EnlightenTerrainChunksInformation& terrain : m_TerrainChunks)
    {
        // TerrainRendererOf answers 0 for a terrain whose indices lead nowhere, so a request for
        // ID 0 is refused; otherwise it would match such a terrain.
        if (TerrainRendererOf(*this, terrain) != rendererInstanceID || rendererInstanceID == 0)
            continue;
        firstSystemId = terrain.firstSystemId;
        if (numChunksInX != nullptr)
            *numChunksInX = terrain.numChunksInX;
        if (numChunksInY != nullptr)
            *numChunksInY = terrain.numChunksInY;
        return true;
    }
    return false;
}

// Finds the chunk's position in its terrain's grid from its distance to the terrain's first
// system. Chunks are numbered row by row along x.
bool EnlightenSceneMapping::GetTerrainChunkUVTransform(Vector4f& scaleOffset, int32_t rendererInstanceID,
                                                       const Hash128& inputSystemHash) const
{
    for (const EnlightenTerrainChunksInformation& terrain : m_TerrainChunks)
    {
        if (rendererInstanceID == 0 || TerrainRendererOf(*this, terrain) != rendererInstanceID)
            continue;
        const int32_t nx = terrain.numChunksInX, ny = terrain.numChunksInY;
        // Skips a terrain without a usable grid, which also keeps the divisions and the modulo
        // below away from 0.
        if (nx <= 0 || ny <= 0)
            continue;
        // Multiplied in 64 bits, since two large int32_t counts would overflow.
        const int64_t chunkCount = static_cast<int64_t>(nx) * ny;
        for (int64_t j = 0; j < chunkCount; ++j)
        {
            // Chunks are consecutive systems. The first index outside m_Systems ends the scan of
            // this terrain, so an oversized chunk count can't make the loop run past the table.
            const EnlightenSystemInformation* system = MappingSystemAt(*this, terrain.firstSystemId + j);
            if (system == nullptr)
                break;
            if (system->inputSystemHash != inputSystemHash)
                continue;
            // With 4 x 2 chunks, chunk 5 gets the scale (0.25, 0.5); its column is 5 % 4 = 1 and
            // its row 5 / 4 = 1, so the offset is (0.25, 0.5).
            const float scaleX = 1.0f / static_cast<float>(nx), scaleY = 1.0f / static_cast<float>(ny);
            scaleOffset =
                Vector4f(scaleX, scaleY, static_cast<float>(j % nx) * scaleX, static_cast<float>(j / nx) * scaleY);
            return true;
        }
    }
    return false;
}

// Compares the hash with the first chunk system of each terrain; the hash of a later chunk gives
// false.
bool EnlightenSceneMapping::GetTerrainChunkCounts(int32_t& numChunksInX, int32_t& numChunksInY,
                                                  const Hash128& inputSystemHash) const
{
    for (const EnlightenTerrainChunksInformation& terrain : m_TerrainChunks)
    {
        const EnlightenSystemInformation* first = MappingSystemAt(*this, terrain.firstSystemId);
        if (first == nullptr || first->inputSystemHash != inputSystemHash)
            continue;
        numChunksInX = terrain.numChunksInX;
        numChunksInY = terrain.numChunksInY;
        return true;
    }
    return false;
}

// Gives all systems now in the table to one scene. The global function has the same name as this
// member and is therefore called with a leading ::.
void EnlightenSceneMapping::ResetSceneRanges(int32_t sceneHandle)
{
    ::ResetSceneRanges(m_SceneRanges, sceneHandle, static_cast<int32_t>(m_Systems.size()));
}

void EnlightenSceneMapping::AppendScene(int32_t sceneHandle, const EnlightenSceneMapping& other)
{
    // The sizes before appending are the shifts for the new records and also mark where those
    // records begin, so they must be taken before anything is added.
    const size_t rendererBase = m_Renderers.size(), systemBase = m_Systems.size(), atlasBase = m_SystemAtlases.size(),
                 terrainBase = m_TerrainChunks.size();
    const int32_t systemShift = static_cast<int32_t>(systemBase);
    AppendSceneRange(m_SceneRanges, sceneHandle, systemShift, static_cast<int32_t>(other.m_Systems.size()));
    AppendMappingEntries(m_Renderers, other.m_Renderers);
    AppendMappingEntries(m_Systems, other.m_Systems);
    AppendMappingEntries(m_SystemAtlases, other.m_SystemAtlases);
    AppendMappingEntries(m_TerrainChunks, other.m_TerrainChunks);
    // Just the appended records are shifted; those already present stay valid because their
    // targets didn't move. With 10 systems present, a new renderer's systemId 2 becomes 12.
    for (size_t i = rendererBase; i < m_Renderers.size(); ++i)
        m_Renderers[i].systemId += systemShift;
    for (size_t i = systemBase; i < m_Systems.size(); ++i)
    {
        // Each field moves by the old size of the table it points into: rendererIndex by the
        // renderers, atlasIndex by the atlases.
        m_Systems[i].rendererIndex += static_cast<uint32_t>(rendererBase);
        m_Systems[i].atlasIndex += static_cast<int32_t>(atlasBase);
    }
    for (size_t i = atlasBase; i < m_SystemAtlases.size(); ++i)
        m_SystemAtlases[i].firstSystemId += systemShift;
    for (size_t i = terrainBase; i < m_TerrainChunks.size(); ++i)
        m_TerrainChunks[i].firstSystemId += systemShift;
    RebuildRendererLookup();
}

// Runs on reading, before the lookup is rebuilt, so that a rejected mapping also ends with an
// empty lookup. The first bad record stops all the loops, and its kind and number go into the log.
bool EnlightenSceneMapping::CheckLoadedIndices()
{
    const char* fault = nullptr;
    size_t record = 0;
    for (size_t i = 0; i < m_Renderers.size() && fault == nullptr; ++i)
        if (!IsMappingIndexIn(m_Systems, m_Renderers[i].systemId))
        {
            fault = "a renderer's system";
            record = i;
        }
    for (size_t i = 0; i < m_Systems.size() && fault == nullptr; ++i)
    {
        const EnlightenSystemInformation& system = m_Systems[i];
        // Set before the tests, so it already names the failing system when the loop ends.
        record = i;
        // Added in 64 bits: index 4294967295 with size 2 would wrap to 1 in 32 bits and pass.
        if (static_cast<uint64_t>(system.rendererIndex) + system.rendererSize > m_Renderers.size())
            fault = "a system's renderers";
        else if (!IsMappingIndexIn(m_SystemAtlases, system.atlasIndex))
            fault = "a system's atlas";
    }
    for (size_t i = 0; i < m_SystemAtlases.size() && fault == nullptr; ++i)
        if (!IsMappingIndexIn(m_Systems, m_SystemAtlases[i].firstSystemId))
        {
            fault = "an atlas's first system";
            record = i;
        }
    for (size_t i = 0; i < m_TerrainChunks.size() && fault == nullptr; ++i)
        if (!IsMappingIndexIn(m_Systems, m_TerrainChunks[i].firstSystemId))
        {
            fault = "a terrain's first system";
            record = i;
        }
    if (fault == nullptr)
        return true;
    ErrorStringF("The global illumination scene mapping is invalid (%s, record %zu, is out of range); the scene "
                 "is loaded without realtime global illumination.",
                 fault, record);
    // Everything is dropped, not just the bad record, since removing one record would shift the
    // positions the others refer to.
    m_Renderers.clear();
    m_Systems.clear();
    m_Probesets.clear();
    m_SystemAtlases.clear();
    m_TerrainChunks.clear();
    m_SceneRanges.clear();
    return false;
}

// Works out the renderer, system and atlas blocks first, then erases them, then shifts the indices
// that pointed behind them. The bounds are read from m_Systems, so they must be known before the
// erasing starts.
int64_t EnlightenSceneMapping::RemoveScene(int32_t rangeIndex)
{
    if (!IsMappingIndexIn(m_SceneRanges, rangeIndex))
        return -1;
    const bool wasLast = static_cast<size_t>(rangeIndex) + 1 == m_SceneRanges.size();
    // A copy, because the entry itself is erased below.
    const SceneRange range = m_SceneRanges[static_cast<size_t>(rangeIndex)];
    // The range comes from scene data: only the systems that exist are removed.
    const int64_t systemCount = static_cast<int64_t>(m_Systems.size());
    // With 10 systems, a range of first 8 and count 5 becomes a = 8 and n = 2.
    const int64_t a = std::clamp<int64_t>(range.first, 0, systemCount);
    const int64_t n = std::clamp<int64_t>(range.count, 0, systemCount - a);

    int64_t r0 = 0, r1 = 0, f = 0, e = 0;
    if (n >= 1)
    {
        const int64_t rendererCount = static_cast<int64_t>(m_Renderers.size());
        const EnlightenSystemInformation& firstSystem = m_Systems[static_cast<size_t>(a)];
        const EnlightenSystemInformation& lastSystem = m_Systems[static_cast<size_t>(a + n - 1)];
        // The scene's renderers are taken as one run, from the start of its first system's
        // renderers to the end of its last system's. This needs the systems of a scene to list
        // their renderers in ascending order.
        r0 = std::min<int64_t>(firstSystem.rendererIndex, rendererCount);
        r1 = std::clamp<int64_t>(static_cast<int64_t>(lastSystem.rendererIndex) + lastSystem.rendererSize, r0,
                                 rendererCount);
        const int64_t atlasCount = static_cast<int64_t>(m_SystemAtlases.size());
        // Starts as an inverted range, so the first system visited sets both ends. Atlases can be
        // shared by systems, hence the minimum and maximum over all of them.
        f = atlasCount;
        e = 0;
        for (int64_t s = a; s < a + n; ++s)
        {
            const int64_t atlas = std::clamp<int64_t>(m_Systems[static_cast<size_t>(s)].atlasIndex, 0, atlasCount - 1);
            f = std::min(f, atlas);
            e = std::max(e, atlas + 1);
        }
        if (atlasCount == 0)
            f = e = 0;
    }

    EraseMappingRange(m_Renderers, static_cast<size_t>(r0), static_cast<size_t>(r1));
    EraseMappingRange(m_Systems, static_cast<size_t>(a), static_cast<size_t>(a + n));
    m_SceneRanges.erase(m_SceneRanges.begin() + rangeIndex);
    EraseMappingRange(m_SystemAtlases, static_cast<size_t>(f), static_cast<size_t>(e));

    const int32_t systemShift = static_cast<int32_t>(n);
    // After the erase, the entries from r0 on are those that stood behind the removed block; the
    // ones before it refer to systems that didn't move.
    for (size_t i = static_cast<size_t>(r0); i < m_Renderers.size(); ++i)
        m_Renderers[i].systemId -= systemShift;
    for (size_t i = static_cast<size_t>(a); i < m_Systems.size(); ++i)
    {
        m_Systems[i].rendererIndex -= static_cast<uint32_t>(r1 - r0);
        m_Systems[i].atlasIndex -= static_cast<int32_t>(e - f);
    }
    for (size_t i = static_cast<size_t>(rangeIndex); i < m_SceneRanges.size(); ++i)
        m_SceneRanges[i].first -= systemShift;
    for (size_t i = static_cast<size_t>(f); i < m_SystemAtlases.size(); ++i)
        m_SystemAtlases[i].firstSystemId -= systemShift;
    // Terrains are tested one by one: those starting inside the removed systems go, those starting
    // behind them are shifted. After an erase the next terrain sits at the same i, so i is not
    // advanced.
    for (size_t i = 0; i < m_TerrainChunks.size();)
    {
        EnlightenTerrainChunksInformation& terrain = m_TerrainChunks[i];
        if (terrain.firstSystemId >= a && terrain.firstSystemId < a + n)
        {
            m_TerrainChunks.erase(m_TerrainChunks.begin() + i);
            continue;
        }
        if (terrain.firstSystemId >= a + n)
            terrain.firstSystemId -= systemShift;
        ++i;
    }
    RebuildRendererLookup();

    if (wasLast)
        return -1;
    // Both words pass through uint32_t so that a negative shift doesn't spread its sign bits.
    // Removing atlases 2 and 3 gives f = 2 and e = 4: the low word is 4, the high word -2.
    const uint64_t low = static_cast<uint32_t>(e);
    const uint64_t high = static_cast<uint32_t>(static_cast<int32_t>(f - e));
    return static_cast<int64_t>(low | (high << 32));
}

// Without a renderer or a static batch key the stored transform is returned unchanged.
Vector4f GetRendererDynamicLightmapST(const BaseRenderer* renderer, const EnlightenRendererInformation& info)
{
    const Vector4f st = info.dynamicLightmapSTInSystem;
    if (renderer == nullptr || renderer->GetStaticBatchKey() == 0)
        return st;
    const Vector4f& own = renderer->GetRealtimeLightmapScaleOffset();
    // Solves for the transform that, applied after own, equals st, so own.x and own.y must not be
    // 0. With st scale 0.5 and offset 0.25, and own scale 0.5 and offset 0.5, it gives scale 1 and
    // offset -0.25: uv 0.5 becomes 0.75 through own, then 0.5, the same as 0.5 * 0.5 + 0.25.
    return Vector4f(st.x / own.x, st.y / own.y, st.z - st.x * own.z / own.x, st.w - st.y * own.w / own.y);
}

void FindSceneRenderers(dynamic_array<Renderer*>& out)
{
    dynamic_array<Object*> found(MemoryLabel::TempAlloc);
    // The results come in no particular order. The cast below relies on the search being limited
    // to the Renderer class.
    FindObjectsOfClass(Renderer::kClassID, found, FoundObjectOrder::kUnsorted);
    for (Object* object : found)
        if (!object->IsPersistent())
            out.push_back(static_cast<Renderer*>(object));
}
