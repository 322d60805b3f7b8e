/*
 * Turns a scene's readable lightmap settings into a LightmapSettings object in the scene's file.
 * The description is first rebuilt as a document with the serialized field names, checking keys,
 * mode and texture references on the way and carrying on after a fault so that one run reports as
 * many as possible. Only a description without faults leads to an object, which
 * FillDescribedFields fills from that document and the writer then places. References are resolved
 * twice: once to report faults under the readable names, and once when the fields are written.
 */
#include "Tools/kestrum-datagen/DescribedLightmaps.h"

#include "Runtime/ObjectModel/Objects/Object.h"
#include "Runtime/Rendering/Lighting/LightmapSettings.h"
#include "Tools/kestrum-datagen/DataFolderWriter.h"
#include "Tools/kestrum-datagen/DescriptionFaults.h"

#include <cstring>

namespace
{
typedef rapidjson::Value Json;

// Pairs a readable mode name with the number stored for it.
struct LightmapsModeName
{
    const char* name;
    int32_t value;
};
const LightmapsModeName kLightmapsModes[] = {{"NonDirectional", LightmapSettings::kNonDirectional},
                                             {"CombinedDirectional", LightmapSettings::kCombinedDirectional},
                                             {"SeparateDirectional", LightmapSettings::kSeparateDirectional}};

// "realtimeGI" is accepted here but not read; the builder takes it from the same object later.
const char* const kLightmapSettingsKeys[] = {"lightmaps", "mode", "realtimeGI", nullptr};
const char* const kLightmapEntryKeys[] = {"lightmap", "indirect", nullptr};

// Joins a null-terminated list for a fault's text: the lightmap entry's keys give "lightmap,
// indirect".
std::string KeyList(const char* const* keys)
{
    std::string list;
    for (const char* const* key = keys; *key != nullptr; ++key)
        list += (list.empty() ? "" : ", ") + std::string(*key);
    return list;
}

// One fault per member the object does not take.
bool OnlyKnownKeys(const Json& object, const std::string& path, const char* what, const char* const* keys,
                   DescriptionFaults& faults)
{
    bool good = true;
    for (const auto& member : object.GetObject())
    {
        bool known = false;
        for (const char* const* key = keys; *key != nullptr; ++key)
            known = known || std::strcmp(*key, member.name.GetString()) == 0;
        // Add returns false, so this records the fault and marks the object bad in one step, and
        // the loop goes on to the next member.
        if (!known)
            good = faults.Add(JsonMemberPath(path, member.name.GetString()),
                              std::string(what) + " takes " + KeyList(keys));
    }
    return good;
}

// A lightmap texture reference: {"asset": PATH} of a Texture2D, copied for the stored field.
bool ReadLightmapReference(const Json& entry, const char* key, bool required, const std::string& path,
                           const ResolveDescribedReference& resolve, rapidjson::Document& out, Json& field,
                           DescriptionFaults& faults)
{
    // A missing optional key gives a stored null, but a key that is present has to be an object
    // with "asset": an explicit null or a {"ref": ...} is refused, even for "indirect".
    const auto found = entry.FindMember(key);
    if (found == entry.MemberEnd())
    {
        if (required)
            return faults.Add(path, std::string("a lightmap needs its \"") + key + "\": {\"asset\": PATH}");
        field.SetNull();
        return true;
    }
    if (!found->value.IsObject() || !found->value.HasMember("asset"))
        return faults.Add(JsonMemberPath(path, key), "must name a texture asset: {\"asset\": PATH}");
    // Resolved here too, so that a fault names the readable member.
    int32_t instanceID = 0;
    // The ID is only proof that the asset exists and is a Texture2D. It is then dropped, because
    // the stored field keeps the described form.
    if (!resolve(found->value, "PPtr<Texture2D>", JsonMemberPath(path, key), instanceID))
        return false;
    // Plain assignment in RapidJSON moves the value, which the const description does not allow.
    // The copy uses out's allocator so that it lives as long as the document it is added to.
    field.CopyFrom(found->value, out.GetAllocator());
    return true;
}
}

bool AddDescribedLightmapSettings(DataFolderWriter& writer, const rapidjson::Value& settings, const std::string& path,
                                  const char* fileName, const ResolveDescribedReference& resolve,
                                  DescriptionFaults& faults)
{
    if (!settings.IsObject())
        return faults.Add(path, "\"lightmapSettings\" must be an object");
    bool good = OnlyKnownKeys(settings, path, "\"lightmapSettings\"", kLightmapSettingsKeys, faults);
    // This document owns the memory of all values built below, so they must be added with its
    // allocator and it must outlive the fill.
    rapidjson::Document fields(rapidjson::kObjectType);
    auto& allocator = fields.GetAllocator();

    const auto mode = settings.FindMember("mode");
    if (mode != settings.MemberEnd())
    {
        // Stays false both for an unknown name and for a value that is not a text, so the two
        // share one fault. With no "mode" at all nothing is added and the new object keeps its own
        // mode.
        bool known = false;
        for (const LightmapsModeName& named : kLightmapsModes)
            if (mode->value.IsString() && std::strcmp(mode->value.GetString(), named.name) == 0)
            {
                fields.AddMember("m_LightmapsMode", Json(named.value), allocator);
                known = true;
            }
        if (!known)
            good = faults.Add(JsonMemberPath(path, "mode"),
                              "must be one of \"NonDirectional\", \"CombinedDirectional\", \"SeparateDirectional\"");
    }

    Json lightmaps(rapidjson::kArrayType);
    const auto listed = settings.FindMember("lightmaps");
    if (listed != settings.MemberEnd())
    {
        const std::string listPath = JsonMemberPath(path, "lightmaps");
        if (!listed->value.IsArray())
        {
            good = faults.Add(listPath, "must be a list of lightmaps");
        }
        else
        {
            for (rapidjson::SizeType i = 0; i < listed->value.Size(); ++i)
            {
                const Json& entry = listed->value[i];
                const std::string entryPath = listPath + "[" + std::to_string(i) + "]";
                if (!entry.IsObject())
                {
                    // Skips just this entry; good stays false, so the shortened list is not
                    // stored.
                    good = faults.Add(entryPath, "a lightmap must be an object");
                    continue;
                }
                Json lightmap(rapidjson::kNullType);
                Json indirect(rapidjson::kNullType);
                // Each check runs, in this order, so that every fault of the entry is reported.
                const bool keysKnown = OnlyKnownKeys(entry, entryPath, "a lightmap", kLightmapEntryKeys, faults);
                const bool lightmapRead =
                    ReadLightmapReference(entry, "lightmap", true, entryPath, resolve, fields, lightmap, faults);
                const bool indirectRead =
                    ReadLightmapReference(entry, "indirect", false, entryPath, resolve, fields, indirect, faults);
                // Reads results already gathered above. Calling the checks inside this expression
                // would stop at the first false one and lose the later faults.
                good = good && keysKnown && lightmapRead && indirectRead;
                Json stored(rapidjson::kObjectType);
                // AddMember moves its value and leaves the local null, so lightmap and indirect
                // must not be read after these two lines. An entry with a fault is added as well,
                // which has no effect because good is false by then.
                stored.AddMember("m_Lightmap", lightmap, allocator);
                stored.AddMember("m_IndirectLightmap", indirect, allocator);
                lightmaps.PushBack(stored, allocator);
            }
        }
    }
    // Added even when "lightmaps" was left out, so the stored list is then written as empty.
    fields.AddMember("m_Lightmaps", lightmaps, allocator);
    if (!good)
        return false;

    LightmapSettings* made = writer.Make<LightmapSettings>(LightmapSettings::kClassID);
    if (made == nullptr)
        return faults.Add(path, "this build cannot make LightmapSettings");
    // Here the resolver turns each copied reference into the instance ID that the object's field
    // receives.
    if (!FillDescribedFields(*made, fields, nullptr, nullptr, resolve, faults, path))
    {
        // Nothing was placed yet, so deleting the object undoes the whole attempt.
        DeleteObjectImmediately(made);
        return false;
    }
    writer.Place(*made, fileName, writer.NextLocalIdentifier(fileName));
    return true;
}
