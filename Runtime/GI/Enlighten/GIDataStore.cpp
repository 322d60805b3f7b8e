#include "Runtime/GI/Enlighten/GIDataStore.h"

#include "Runtime/CoreServices/Logging/LogSink.h"
#include "Runtime/FileSystems/FileAccessor.h"
#include "Runtime/GI/Enlighten/KestrumGeoStream.h"

#include <algorithm>
#include <string>

namespace
{
// The kinds the kit keeps per platform carry this build's platform name.
std::string PlatformKind(const char* kind)
{
    return std::string(kind) + "." + PlatformName(-1);
}

// Opens the hash's file of the kind and lets the reader parse it; the reader returns whether it
// built and kept its object.
template<typename Reader>
bool LoadGIFile(std::string_view folder, const Hash128& hash, const std::string& kind, Reader&& reader)
{
    std::string name = GIDataFileName(hash, kind);
    FileAccessor file;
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
        size_t piece = std::min<size_t>(kPiece, count - positions.size());
        size_t start = positions.size();
        positions.resize(start + piece);
        if (stream.Read(positions.data() + start, sizeof(ProbePosition), piece) != piece)
            return false;
    }
    m_Positions.swap(positions);
    return true;
}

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
    if (!LoadKitObject(
            folder, hash, PlatformKind("rsc"),
            gikit::ReadRadiosityCore, [&]() -> auto& { return m_RadiosityData[hash].system; }))
        return false;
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
    Difference(m_LoadedSystems, required, added, removed);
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
    auto found = m_RadiosityData.find(hash);
    return found != m_RadiosityData.end() ? &found->second : nullptr;
}

ProbeSetData* GIDataStore::FindProbeSetData(const Hash128& hash)
{
    auto found = m_ProbeSetData.find(hash);
    return found != m_ProbeSetData.end() ? &found->second : nullptr;
}
