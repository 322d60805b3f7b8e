/*
 * Fills one record per data hash, file by file, and tracks which records belong to a finished
 * load. File loads share one helper that names, opens, parses and closes the file, and an object
 * enters its record only after its read succeeded. System cores and probe sets also go on a newly
 * loaded list, which the commit step moves to the loaded list. Freeing unrequired items looks at
 * the loaded list, so it has to follow the commit to take new items into account. Surface inputs
 * come from no file of their own; they are made from the record on request.
 */
#include "Runtime/GI/Enlighten/GIDataStore.h"

#include "Runtime/CoreServices/Logging/LogSink.h"
#include "Runtime/FileSystems/FileAccessor.h"
#include "Runtime/GI/Enlighten/KestrumGeoStream.h"

#include <algorithm>
#include <cstring>
#include <string>

namespace
{
// The kinds the kit keeps per platform carry this build's platform name.
std::string PlatformKind(const char* kind)
{
    // Index -1 names this build's platform, so "iws" becomes "iws.neo".
    return std::string(kind) + "." + PlatformName(-1);
}

// Opens the hash's file of the kind and lets the reader parse it; the reader returns whether it
// built and kept its object.
template<typename Reader>
bool LoadGIFile(std::string_view folder, const Hash128& hash, const std::string& kind, Reader&& reader)
{
    std::string name = GIDataFileName(hash, kind);
    FileAccessor file;
    // With silent false the open step logs its own failure, so the message below is needed for
    // read failures alone.
    if (!OpenGIFile(file, folder, name, false))
        return false;
    KestrumGeoStream stream(file);
    bool read = reader(stream);
    file.Close();
    if (!read)
        ErrorStringF("Failed reading from: '%s'.\n", name.c_str());
    return read;
}

// Reads one kit object and, when there is one, moves it into the record member that `place` names.
template<typename Object, typename Place>
bool LoadKitObject(std::string_view folder, const Hash128& hash, const std::string& kind,
                   gikit::KitPtr<Object> (*read)(gikit::Stream&), Place&& place)
{
    return LoadGIFile(folder, hash, kind, [&](gikit::Stream& stream) {
        gikit::KitPtr<Object> object = read(stream);
        if (!object)
            return false;
        // The place is asked for only once an object exists, because the callers' lambdas use
        // operator[], which inserts a record. Calling it earlier would leave an empty record
        // behind after a failed load.
        place() = std::move(object);
        return true;
    });
}
}

bool ProbeSetPositions::Read(gikit::Stream& stream)
{
    uint32_t count = 0;
    if (stream.Read(&count, sizeof(count), 1) != 1)
        return false;
    // Taken in pieces as the stream delivers them: a corrupt count cannot allocate beyond the file.
    constexpr size_t kPiece = 4096;
    std::vector<ProbePosition> positions;
    while (positions.size() < count)
    {
        // 10000 positions are read as 4096, 4096 and 1808. A count of zero skips the loop and
        // succeeds with an empty list.
        size_t piece = std::min<size_t>(kPiece, count - positions.size());
        size_t start = positions.size();
        positions.resize(start + piece);
        if (stream.Read(positions.data() + start, sizeof(ProbePosition), piece) != piece)
            return false;
    }
    // The swap waits for the last piece, so a short stream leaves the earlier positions in place.
    m_Positions.swap(positions);
    return true;
}

namespace
{
// Bounds on sizes that come from the data files and no stream backs: a corrupt file must not make
// the surface inputs allocate without limit.
constexpr int64_t kMaxAlbedoTexels = int64_t(8192) * 8192;
// This is 4194304 clusters. The texel bound above is 67108864, which at four bytes per texel
// limits each texture block to 256 MiB.
constexpr int32_t kMaxClusters = 1 << 22;

// The result is null when the allocation fails; otherwise the block starts out all zero, so it has
// defined contents before anything is rendered into it.
gikit::KitPtr<uint8_t> ZeroedTextureBlock(int64_t bytes)
{
    gikit::KitPtr<uint8_t> block(static_cast<uint8_t*>(gikit::KitAllocate(size_t(bytes), 16, "width*height*4 16")));
    if (block)
        memset(block.get(), 0, size_t(bytes));
    return block;
}
}

bool RadiosityData::GetAlbedoResolution(int32_t& width, int32_t& height) const
{
    // Without a core both outputs keep the caller's values, so they must not be used after a false
    // return.
    if (system == nullptr)
        return false;
    width = system->albedoWidth;
    height = system->albedoHeight;
    return true;
}

// Makes all five surface inputs in one go from the core's albedo size, the input workspace and the
// material data. It replaces members that already exist too, so a pointer from an earlier request
// must not be kept across a call that makes them again.
bool RadiosityData::CreateSurfaceInputs()
{
    int32_t width = 0;
    int32_t height = 0;
    if (materialData == nullptr || inputWorkspace == nullptr || !GetAlbedoResolution(width, height))
        return false;
    // Widening before the multiplication keeps a corrupt size from wrapping round to a small
    // product that would pass the bound.
    const int64_t texels = int64_t(width) * int64_t(height);
    if (width <= 0 || height <= 0 || texels > kMaxAlbedoTexels || inputWorkspace->clusterCount > kMaxClusters)
    {
        ErrorStringF("GI system data asks for an albedo image of %dx%d with %d clusters, which is out of range.", width,
                     height, inputWorkspace->clusterCount);
        return false;
    }
    m_DynamicMaterialWorkspace.reset(
        gikit::KitNew<gikit::DynamicMaterialWorkspace>("dynamicMaterialWorkspaceSize 16", *materialData));
    m_AlbedoBuffer.reset(gikit::KitNew<gikit::AlbedoBuffer>("albedoBuffersSize 16", *inputWorkspace));
    m_EmissiveBuffer.reset(gikit::KitNew<gikit::EmissionBuffer>("emissiveBuffersSize 16", *inputWorkspace));
    m_AlbedoTextureData = ZeroedTextureBlock(texels * 4);
    m_EmissiveTextureData = ZeroedTextureBlock(texels * 4);
    // False tells that at least one of the five is missing; those that were made stay in the
    // record.
    return m_DynamicMaterialWorkspace && m_AlbedoBuffer && m_EmissiveBuffer && m_AlbedoTextureData &&
           m_EmissiveTextureData;
}

uint8_t* RadiosityData::GetAlbedoTextureData()
{
    // The getters look at their own member after the attempt, not at its overall result. One
    // getter can therefore return a block while another returns null, and each request for a
    // missing member tries again.
    return MadeOnDemand(m_AlbedoTextureData);
}

uint8_t* RadiosityData::GetEmissiveTextureData()
{
    return MadeOnDemand(m_EmissiveTextureData);
}

gikit::AlbedoBuffer* RadiosityData::GetAlbedoBuffer()
{
    return MadeOnDemand(m_AlbedoBuffer);
}

gikit::EmissionBuffer* RadiosityData::GetEmissiveBuffer()
{
    return MadeOnDemand(m_EmissiveBuffer);
}

gikit::DynamicMaterialWorkspace* RadiosityData::GetDynamicMaterialWorkspace()
{
    return MadeOnDemand(m_DynamicMaterialWorkspace);
}

// Creates or extends the record but does not enter the hash in the newly loaded list;
// LoadSystemCore does that. A record without a core is therefore not seen by the commit or by
// UnloadUnrequiredSystems, and goes only through UnloadSystem.
bool GIDataStore::LoadInputWorkspace(std::string_view folder, const Hash128& hash)
{
    return LoadKitObject(
        folder, hash, PlatformKind("iws"),
        gikit::ReadInputWorkspace, [&]() -> auto& { return m_RadiosityData[hash].inputWorkspace; });
}

bool GIDataStore::LoadVisibilityData(std::string_view folder, const Hash128& hash)
{
    return LoadKitObject(
        folder, hash, "vis",
        gikit::ReadVisibilityData, [&]() -> auto& { return m_RadiosityData[hash].visibilityData; });
}

bool GIDataStore::LoadMaterialData(std::string_view folder, const Hash128& hash)
{
    return LoadKitObject(
        folder, hash, "caw",
        gikit::ReadAlbedoMaterialData, [&]() -> auto& { return m_RadiosityData[hash].materialData; });
}

bool GIDataStore::LoadSystemCore(std::string_view folder, const Hash128& hash)
{
    // A failure here returns before anything was stored, so a workspace or material data loaded
    // earlier for this hash survives. A failure of the texture or chart map below drops them as
    // well.
    if (!LoadKitObject(
            folder, hash, PlatformKind("rsc"),
            gikit::ReadRadiosityCore, [&]() -> auto& { return m_RadiosityData[hash].system; }))
        return false;
    // The && skips the chart map when the texture failed, as the record is going to be dropped
    // anyway.
    bool complete =
        LoadKitObject(
            folder, hash, "rgb", gikit::ReadRGBXTexture, [&]() -> auto& { return m_RadiosityData[hash].texture; }) &&
        LoadGIFile(folder, hash, "ecm", [&](gikit::Stream& stream) {
            auto chartMap = std::make_unique<ChartMap>();
            if (!chartMap->Read(stream))
                return false;
            m_RadiosityData[hash].chartMap = std::move(chartMap);
            return true;
        });
    if (!complete)
    {
        UnloadSystem(hash);
        return false;
    }
    // The hash is listed last, so the newly loaded list gains no system whose core, texture or
    // chart map is missing.
    m_NewlyLoadedSystems.Append(hash);
    return true;
}

bool GIDataStore::LoadProbeSetData(std::string_view folder, const Hash128& hash)
{
    if (!LoadKitObject(
            folder, hash, PlatformKind("rpc"),
            gikit::ReadProbeSetCore, [&]() -> auto& { return m_ProbeSetData[hash].core; }))
        return false;
    bool positioned = LoadGIFile(folder, hash, "pos", [&](gikit::Stream& stream) {
        gikit::KitPtr<ProbeSetPositions> positions(gikit::KitNew<ProbeSetPositions>("ProbeSetPositions"));
        // The positions are parsed into an object of their own first, and the record is touched
        // only when that worked.
        if (!positions || !positions->Read(stream))
            return false;
        m_ProbeSetData[hash].positions = std::move(positions);
        return true;
    });
    if (!positioned)
    {
        UnloadProbeSet(hash);
        return false;
    }
    m_NewlyLoadedProbeSets.Append(hash);
    return true;
}

// Clears the hash from the map and from both lists, so it works before and after a commit, and for
// a hash that has no record.
void GIDataStore::UnloadSystem(const Hash128& hash)
{
    m_RadiosityData.erase(hash);
    m_LoadedSystems.Erase(hash);
    m_NewlyLoadedSystems.Erase(hash);
}

void GIDataStore::UnloadProbeSet(const Hash128& hash)
{
    m_ProbeSetData.erase(hash);
    m_LoadedProbeSets.Erase(hash);
    m_NewlyLoadedProbeSets.Erase(hash);
}

void GIDataStore::CommitLoaded()
{
    // The hashes are copied over before the source list is cleared. Their records stay where they
    // are in the map, so pointers to them remain valid.
    for (const Hash128& hash : m_NewlyLoadedSystems.Elements())
        m_LoadedSystems.Append(hash);
    m_NewlyLoadedSystems.Clear();
    for (const Hash128& hash : m_NewlyLoadedProbeSets.Elements())
        m_LoadedProbeSets.Append(hash);
    m_NewlyLoadedProbeSets.Clear();
}

void GIDataStore::UnloadUnrequiredSystems(KeyedList<Hash128>& required)
{
    std::vector<Hash128> added;
    std::vector<Hash128> removed;
    // Only committed systems are compared, so one loaded since the last commit is kept even when
    // the required set lacks it. The added list is not used.
    Difference(m_LoadedSystems, required, added, removed);
    // The loop walks a separate vector, because UnloadSystem erases from m_LoadedSystems as it
    // goes.
    for (const Hash128& hash : removed)
        UnloadSystem(hash);
}

void GIDataStore::UnloadUnrequiredProbeSets(KeyedList<Hash128>& required)
{
    std::vector<Hash128> added;
    std::vector<Hash128> removed;
    Difference(m_LoadedProbeSets, required, added, removed);
    for (const Hash128& hash : removed)
        UnloadProbeSet(hash);
}

RadiosityData* GIDataStore::FindRadiosityData(const Hash128& hash)
{
    // find, unlike operator[], does not insert a record for an unknown hash. The returned pointer
    // survives the loading and unloading of other hashes, as map nodes do not move, but ends with
    // this hash's own unload.
    auto found = m_RadiosityData.find(hash);
    return found != m_RadiosityData.end() ? &found->second : nullptr;
}

ProbeSetData* GIDataStore::FindProbeSetData(const Hash128& hash)
{
    auto found = m_ProbeSetData.find(hash);
    return found != m_ProbeSetData.end() ? &found->second : nullptr;
}
