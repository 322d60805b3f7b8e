#include "Tools/kestrum-datagen/DescribedRealtimeGI.h"

#include "Platform/Enlighten/KitData.h"
#include "Runtime/CoreServices/Hashing/SpookyHash.h"
#include "Runtime/CoreServices/Utilities/PathNameUtility.h"
#include "Runtime/GI/Enlighten/GIDataFiles.h"
#include "Runtime/Rendering/Lighting/LightmapSettings.h"
#include "Tools/kestrum-datagen/DataFolderWriter.h"
#include "Tools/kestrum-datagen/DescribedMembers.h"
#include "Tools/kestrum-datagen/DescriptionFaults.h"

#include <set>
#include <vector>

namespace
{
typedef rapidjson::Value Json;

// Larger systems would make the albedo render and the solve far slower than a sample needs.
constexpr int32_t kMaxSystemResolution = 256;
constexpr int32_t kMaxAtlasSize = 4096;
// The kit's own platform, "neo".
constexpr int32_t kKitPlatform = 5;

const char* const kRealtimeGIKeys[] = {"atlasSize", "realtimeLightmaps", "systems", nullptr};
const char* const kSystemKeys[] = {"name", "resolution", "atlasOffset", "renderers", nullptr};

// Little-endian fields appended one after another, as the kit's readers take them.
class FileBytes
{
public:
    template<typename T>
    FileBytes& Put(const T& value)
    {
        const uint8_t* bytes = reinterpret_cast<const uint8_t*>(&value);
        m_Bytes.insert(m_Bytes.end(), bytes, bytes + sizeof(T));
        return *this;
    }
    FileBytes& Fill(size_t count, uint8_t value)
    {
        m_Bytes.insert(m_Bytes.end(), count, value);
        return *this;
    }
    const std::vector<uint8_t>& Bytes() const { return m_Bytes; }

private:
    std::vector<uint8_t> m_Bytes;
};

FileBytes KitHeader(uint32_t version)
{
    FileBytes bytes;
    bytes.Put(gikit::kDataMagic).Put(version);
    return bytes;
}

Hash128 NamedHash(const std::string& scenePath, const std::string& role, const std::string& name)
{
    const std::string text = scenePath + '\n' + role + '\n' + name;
    Hash128 hash;
    ComputeHash128(text.data(), text.size(), hash);
    return hash;
}

struct DescribedSystem
{
    std::string name;
    int32_t resolution = 0;
    int32_t offsetX = 0;
    int32_t offsetY = 0;
    std::vector<int32_t> renderers;
};

bool ReadCount(const Json& object, const char* key, int32_t lowest, int32_t highest, const std::string& path,
               int32_t& value, DescriptionFaults& faults)
{
    const auto found = object.FindMember(key);
    if (found == object.MemberEnd())
        return faults.Add(path, std::string("needs \"") + key + "\"");
    if (!found->value.IsInt() || found->value.GetInt() < lowest || found->value.GetInt() > highest)
        return faults.Add(JsonMemberPath(path, key),
                          "must be a whole number from " + std::to_string(lowest) + " to " + std::to_string(highest));
    value = found->value.GetInt();
    return true;
}

// One fault per member the object does not take.
bool OnlyKnownKeys(const Json& object, const std::string& path, const char* what, const char* const* keys,
                   DescriptionFaults& faults)
{
    return DescribedMembers(object, path, what, keys, faults).Valid();
}

bool ReadSystem(const Json& entry, const std::string& path, int32_t atlasSize, const ResolveDescribedReference& resolve,
                std::set<std::string>& names, DescribedSystem& system, DescriptionFaults& faults)
{
    if (!entry.IsObject())
        return faults.Add(path, "a system must be an object");
    bool good = OnlyKnownKeys(entry, path, "a system", kSystemKeys, faults);
    const auto name = entry.FindMember("name");
    if (name == entry.MemberEnd() || !name->value.IsString() || name->value.GetStringLength() == 0)
        good = faults.Add(path, "a system needs a \"name\" text");
    else if (!names.insert(system.name = name->value.GetString()).second)
        good = faults.Add(JsonMemberPath(path, "name"), "names another system too");
    good = ReadCount(entry, "resolution", 1, kMaxSystemResolution, path, system.resolution, faults) && good;

    const auto offset = entry.FindMember("atlasOffset");
    if (offset != entry.MemberEnd())
    {
        const Json& value = offset->value;
        if (!value.IsArray() || value.Size() != 2 || !value[0].IsInt() || !value[1].IsInt() || value[0].GetInt() < 0 ||
            value[1].GetInt() < 0)
            good = faults.Add(JsonMemberPath(path, "atlasOffset"), "must be [x, y] of whole numbers from 0");
        else
        {
            system.offsetX = value[0].GetInt();
            system.offsetY = value[1].GetInt();
        }
    }
    // The kit writes the whole output at the offset: it must lie inside the atlas.
    if (good && (int64_t(system.offsetX) + system.resolution > atlasSize ||
                 int64_t(system.offsetY) + system.resolution > atlasSize))
        good = faults.Add(path, "the system's lightmap leaves the atlas of " + std::to_string(atlasSize) + " texels");

    const auto renderers = entry.FindMember("renderers");
    if (renderers == entry.MemberEnd() || !renderers->value.IsArray() || renderers->value.Empty())
        return faults.Add(path, "a system needs \"renderers\": a list of renderer references");
    const std::string listPath = JsonMemberPath(path, "renderers");
    for (rapidjson::SizeType i = 0; i < renderers->value.Size(); ++i)
    {
        int32_t instanceID = 0;
        if (resolve(renderers->value[i], "PPtr<Renderer>", listPath + "[" + std::to_string(i) + "]", instanceID))
            system.renderers.push_back(instanceID);
        else
            good = false;
    }
    return good;
}

// The system's precomputed data: one cluster of one material, the whole albedo image one chart,
// and a black first output until the solver runs.
bool WriteSystemFiles(DataFolderWriter& writer, const std::string& folder, const Hash128& data, const Hash128& input,
                      int32_t resolution)
{
    const gikit::Guid guid{input.first, input.second};
    const std::string platform = PlatformName(-1);
    const size_t texels = size_t(resolution) * size_t(resolution);
    FileBytes chartMap;
    chartMap.Put(resolution).Put(resolution).Fill(texels * 4, 0);
    FileBytes texture;
    texture.Put(resolution).Put(resolution).Fill(texels * 4, 0);
    const std::pair<std::string, FileBytes> files[] = {
        {"iws." + platform, KitHeader(gikit::kInputWorkspaceVersion).Put(guid).Put(kKitPlatform).Put(int32_t(1))},
        {"vis", FileBytes().Put(uint32_t(1)).Put(uint8_t(1))},
        {"caw", KitHeader(gikit::kAlbedoMaterialDataVersion).Put(guid).Put(int32_t(1)).Put(int32_t(1)).Fill(32, 0)},
        {"rsc." + platform, KitHeader(gikit::kRadiosityCoreVersion)
                                .Put(guid)
                                .Put(kKitPlatform)
                                .Put(resolution)
                                .Put(resolution)
                                .Put(resolution)
                                .Put(resolution)},
        {"rgb", texture},
        {"ecm", chartMap},
    };
    for (const auto& [kind, bytes] : files)
        if (!writer.WriteDataFile(AppendPathName(folder, GIDataFileName(data, kind)), bytes.Bytes()))
            return false;
    return true;
}

void AddMapping(EnlightenSceneMapping& mapping, const std::vector<DescribedSystem>& systems, int32_t atlasSize,
                const std::string& scenePath)
{
    EnlightenSystemAtlasInformation atlas;
    atlas.atlasSize = atlasSize;
    atlas.atlasHash = NamedHash(scenePath, "atlas", "0");
    atlas.firstSystemId = 0;
    mapping.m_SystemAtlases.push_back(atlas);
    for (size_t i = 0; i < systems.size(); ++i)
    {
        const DescribedSystem& described = systems[i];
        EnlightenSystemInformation system;
        system.rendererIndex = static_cast<uint32_t>(mapping.m_Renderers.size());
        system.rendererSize = static_cast<uint32_t>(described.renderers.size());
        system.atlasIndex = 0;
        system.atlasOffsetX = described.offsetX;
        system.atlasOffsetY = described.offsetY;
        system.inputSystemHash = NamedHash(scenePath, "input", described.name);
        system.radiositySystemHash = NamedHash(scenePath, "radiosity", described.name);
        mapping.m_Systems.push_back(system);
        for (size_t r = 0; r < described.renderers.size(); ++r)
        {
            EnlightenRendererInformation renderer;
            renderer.renderer = PPtr<Object>(described.renderers[r]);
            renderer.dynamicLightmapSTInSystem = Vector4f(1.0f, 1.0f, 0.0f, 0.0f);
            renderer.systemId = static_cast<int32_t>(i);
            renderer.instanceHash = NamedHash(scenePath, "renderer " + std::to_string(r), described.name);
            mapping.m_Renderers.push_back(renderer);
        }
    }
    mapping.RebuildRendererLookup();
}
}

bool AddDescribedRealtimeGI(DataFolderWriter& writer, LightmapSettings& settings, const rapidjson::Value& description,
                            const std::string& path, const std::string& scenePath,
                            const ResolveDescribedReference& resolve, DescriptionFaults& faults)
{
    if (!description.IsObject())
        return faults.Add(path, "\"realtimeGI\" must be an object");
    bool good = OnlyKnownKeys(description, path, "\"realtimeGI\"", kRealtimeGIKeys, faults);
    int32_t atlasSize = 0;
    good = ReadCount(description, "atlasSize", 1, kMaxAtlasSize, path, atlasSize, faults) && good;
    bool realtimeLightmaps = true;
    const auto realtime = description.FindMember("realtimeLightmaps");
    if (realtime != description.MemberEnd())
    {
        if (realtime->value.IsBool())
            realtimeLightmaps = realtime->value.GetBool();
        else
            good = faults.Add(JsonMemberPath(path, "realtimeLightmaps"), "must be true or false");
    }

    std::vector<DescribedSystem> systems;
    const auto listed = description.FindMember("systems");
    if (listed == description.MemberEnd() || !listed->value.IsArray() || listed->value.Empty())
        return faults.Add(path, "\"realtimeGI\" needs \"systems\": a list of systems");
    if (!good)
        return false;
    std::set<std::string> names;
    const std::string listPath = JsonMemberPath(path, "systems");
    for (rapidjson::SizeType i = 0; i < listed->value.Size(); ++i)
    {
        DescribedSystem system;
        if (ReadSystem(listed->value[i], listPath + "[" + std::to_string(i) + "]", atlasSize, resolve, names, system,
                       faults))
            systems.push_back(std::move(system));
        else
            good = false;
    }
    if (!good)
        return false;

    rapidjson::Document switches(rapidjson::kObjectType);
    Json gi(rapidjson::kObjectType);
    gi.AddMember("m_EnableRealtimeLightmaps", Json(realtimeLightmaps), switches.GetAllocator());
    switches.AddMember("m_GISettings", gi, switches.GetAllocator());
    if (!FillDescribedFields(settings, switches, nullptr, nullptr, resolve, faults, path))
        return false;
    AddMapping(settings.GetSceneMapping(), systems, atlasSize, scenePath);

    // <scene folder>/GI/<scene name>, as the runtime looks for it from the scene's build-list path.
    const std::string folder = AppendPathName(AppendPathName(GetParentFolder(scenePath), "GI"),
                                              DeletePathNameExtension(GetLastPathNameComponent(scenePath)));
    for (const EnlightenSystemInformation& system : settings.GetSceneMapping().m_Systems)
    {
        const size_t index = &system - settings.GetSceneMapping().m_Systems.data();
        if (!WriteSystemFiles(writer, folder, system.radiositySystemHash, system.inputSystemHash,
                              systems[index].resolution))
            return faults.Add(path, "the GI data of system \"" + systems[index].name + "\" could not be written");
    }
    return true;
}
