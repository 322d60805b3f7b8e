#include "Tools/kestrum-datagen/DescribedLighting.h"

#include "Runtime/ObjectModel/GameObjects/GameObject.h"
#include "Runtime/ObjectModel/Objects/Object.h"
#include "Runtime/Rendering/Lighting/Light.h"
#include "Runtime/Rendering/Lighting/RenderSettings.h"
#include "Tools/kestrum-datagen/DataFolderWriter.h"
#include "Tools/kestrum-datagen/DescribedFields.h"
#include "Tools/kestrum-datagen/DescriptionFaults.h"

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>

namespace
{
typedef rapidjson::Value Json;

struct NamedValue
{
    const char* name;
    int32_t value;
};

const NamedValue kLightTypes[] = {{"Spot", 0}, {"Directional", 1}, {"Point", 2}, {nullptr, 0}};
const NamedValue kRenderModes[] = {{"Auto", 0}, {"Important", 1}, {"NotImportant", 2}, {nullptr, 0}};
const NamedValue kShadowKinds[] = {{"None", 0}, {"Hard", 1}, {"Soft", 2}, {nullptr, 0}};
const NamedValue kFogModes[] = {{"Linear", RenderSettings::kFogLinear},
                                {"Exponential", RenderSettings::kFogExponential},
                                {"ExponentialSquared", RenderSettings::kFogExponentialSquared},
                                {nullptr, 0}};
const NamedValue kAmbientModes[] = {{"Skybox", 0}, {"Gradient", 1}, {"Flat", 3}, {"Custom", 4}, {nullptr, 0}};

const char* const kLightKeys[] = {"type",       "color",   "intensity",   "range", "spotAngle",
                                  "renderMode", "shadows", "cullingMask", nullptr};
const char* const kShadowKeys[] = {"type", "strength", "bias", "normalBias", "nearPlane", nullptr};
const char* const kSettingsKeys[] = {"fog",
                                     "fogMode",
                                     "fogColor",
                                     "fogDensity",
                                     "fogStart",
                                     "fogEnd",
                                     "ambientMode",
                                     "ambientSkyColor",
                                     "ambientEquatorColor",
                                     "ambientGroundColor",
                                     "ambientIntensity",
                                     nullptr};

std::string Listed(const char* const* keys)
{
    std::string list;
    for (const char* const* key = keys; *key != nullptr; ++key)
        list += (list.empty() ? "" : ", ") + std::string(*key);
    return list;
}

std::string Listed(const NamedValue* names)
{
    std::string list;
    for (const NamedValue* named = names; named->name != nullptr; ++named)
        list += (list.empty() ? "\"" : ", \"") + std::string(named->name) + "\"";
    return list;
}

// Reads the readable members of one object into a document of serialized names, recording a
// fault for each bad one.
class ReadableMembers
{
public:
    ReadableMembers(const Json& object, const std::string& path, const char* what, const char* const* keys,
                    DescriptionFaults& faults)
        : m_Object(object),
          m_Path(path),
          m_Faults(faults),
          m_Out(rapidjson::kObjectType)
    {
        if (!object.IsObject())
        {
            m_Valid = m_Faults.Add(path, std::string(what) + " must be an object");
            return;
        }
        for (const auto& member : object.GetObject())
        {
            bool known = false;
            for (const char* const* key = keys; *key != nullptr; ++key)
                known = known || std::strcmp(*key, member.name.GetString()) == 0;
            if (!known)
                m_Valid = m_Faults.Add(JsonMemberPath(path, member.name.GetString()),
                                       std::string(what) + " takes " + Listed(keys));
        }
    }

    bool Valid() const { return m_Valid; }
    rapidjson::Document& Out() { return m_Out; }
    const Json* Find(const char* key) const
    {
        if (!m_Object.IsObject())
            return nullptr;
        const auto found = m_Object.FindMember(key);
        return found == m_Object.MemberEnd() ? nullptr : &found->value;
    }
    std::string PathOf(const char* key) const { return JsonMemberPath(m_Path, key); }

    // A number from low to high (with open ends where the flags say so) into field.
    void Number(const char* key, const char* field, float low, float high, bool lowOpen = false)
    {
        const Json* value = Find(key);
        if (value == nullptr)
            return;
        const float number = value->IsNumber() ? value->GetFloat() : 0.0f;
        if (!value->IsNumber() || !std::isfinite(number) || number < low || number > high || (lowOpen && number <= low))
        {
            const std::string range = RangeText(low, high, lowOpen);
            m_Valid = m_Faults.Add(PathOf(key), "must be a number" + (range.empty() ? range : " " + range));
            return;
        }
        Set(field, Json(number));
    }

    void Colour(const char* key, const char* field)
    {
        const Json* value = Find(key);
        if (value == nullptr)
            return;
        bool good = value->IsArray() && (value->Size() == 3 || value->Size() == 4);
        for (rapidjson::SizeType i = 0; good && i < value->Size(); ++i)
            good = (*value)[i].IsNumber() && (*value)[i].GetFloat() >= 0.0f && (*value)[i].GetFloat() <= 1.0f;
        if (!good)
        {
            m_Valid = m_Faults.Add(PathOf(key), "must be a colour, [r, g, b] or [r, g, b, a] from 0 to 1");
            return;
        }
        Json colour(rapidjson::kArrayType);
        for (rapidjson::SizeType i = 0; i < 4; ++i)
            colour.PushBack(Json(i < value->Size() ? (*value)[i].GetFloat() : 1.0f), m_Out.GetAllocator());
        Set(field, std::move(colour));
    }

    void Flag(const char* key, const char* field)
    {
        const Json* value = Find(key);
        if (value == nullptr)
            return;
        if (!value->IsBool())
        {
            m_Valid = m_Faults.Add(PathOf(key), "must be true or false");
            return;
        }
        Set(field, Json(value->GetBool()));
    }

    // One of the names; the number in out. False when absent or bad (a bad one is a fault).
    bool Named(const Json& value, const std::string& path, const NamedValue* names, int32_t& out)
    {
        if (value.IsString())
        {
            for (const NamedValue* named = names; named->name != nullptr; ++named)
            {
                if (std::strcmp(named->name, value.GetString()) == 0)
                    return out = named->value, true;
            }
        }
        return m_Valid = m_Faults.Add(path, "must be one of " + Listed(names));
    }

    void Named(const char* key, const char* field, const NamedValue* names)
    {
        const Json* value = Find(key);
        int32_t number = 0;
        if (value != nullptr && Named(*value, PathOf(key), names, number))
            Set(field, Json(number));
    }

    void Set(const char* field, Json value) { Set(m_Out, field, std::move(value)); }
    void Set(Json& object, const char* field, Json value)
    {
        object.AddMember(rapidjson::StringRef(field), std::move(value), m_Out.GetAllocator());
    }
    void Fault(const std::string& path, const std::string& what) { m_Valid = m_Faults.Add(path, what); }

private:
    static std::string RangeText(float low, float high, bool lowOpen)
    {
        auto text = [](float number) {
            std::string written = std::to_string(number);
            written.erase(written.find_last_not_of('0') + 1);
            if (!written.empty() && written.back() == '.')
                written.pop_back();
            return written;
        };
        if (low == -std::numeric_limits<float>::max())
            return std::string();
        if (high == std::numeric_limits<float>::max())
            return std::string(lowOpen ? "above " : "from ") + text(low);
        return std::string(lowOpen ? "above " : "from ") + text(low) + (lowOpen ? " up to " : " to ") + text(high);
    }

    const Json& m_Object;
    std::string m_Path;
    DescriptionFaults& m_Faults;
    rapidjson::Document m_Out;
    bool m_Valid = true;
};

constexpr float kNoLimit = std::numeric_limits<float>::max();

bool NoReferences(const Json&, const char*, const std::string&, int32_t&)
{
    return false;
}

void ReadShadows(ReadableMembers& members, DescriptionFaults& faults)
{
    const Json* shadows = members.Find("shadows");
    if (shadows == nullptr)
        return;
    const std::string path = members.PathOf("shadows");
    int32_t kind = 0;
    if (shadows->IsString())
    {
        if (!members.Named(*shadows, path, kShadowKinds, kind))
            return;
        Json settings(rapidjson::kObjectType);
        members.Set(settings, "m_Type", Json(kind));
        members.Set("m_Shadows", std::move(settings));
        return;
    }
    if (!shadows->IsObject())
        return members.Fault(path, "must be one of " + Listed(kShadowKinds) +
                                       " or {\"type\", \"strength\", \"bias\", \"normalBias\", \"nearPlane\"}");
    ReadableMembers inner(*shadows, path, "\"shadows\"", kShadowKeys, faults);
    inner.Named("type", "m_Type", kShadowKinds);
    inner.Number("strength", "m_Strength", 0.0f, 1.0f);
    inner.Number("bias", "m_Bias", 0.0f, 2.0f);
    inner.Number("normalBias", "m_NormalBias", 0.0f, 3.0f);
    inner.Number("nearPlane", "m_NearPlane", 0.1f, 10.0f);
    members.Set("m_Shadows", Json(inner.Out(), members.Out().GetAllocator()));
}

// Writes the described fields through the object's own transfer.
bool Fill(Object& object, const rapidjson::Document& fields, DescriptionFaults& faults, const std::string& path)
{
    return FillDescribedFields(object, fields, nullptr, nullptr, NoReferences, faults, path);
}
}

bool AddDescribedLight(DataFolderWriter& writer, Kestrum::GameObject& gameObject, const rapidjson::Value& light,
                       const std::string& path, const char* fileName, DescriptionFaults& faults)
{
    const size_t faultsBefore = faults.Lines().size();
    ReadableMembers members(light, path, "\"light\"", kLightKeys, faults);
    if (!members.Valid() && !light.IsObject())
        return false;
    if (members.Find("type") == nullptr)
        faults.Add(path, "a light needs its \"type\": " + Listed(kLightTypes));
    members.Named("type", "m_Type", kLightTypes);
    members.Colour("color", "m_Color");
    members.Number("intensity", "m_Intensity", 0.0f, 8.0f);
    members.Number("range", "m_Range", 0.0f, kNoLimit, true);
    members.Number("spotAngle", "m_SpotAngle", 1.0f, 179.0f);
    members.Named("renderMode", "m_RenderMode", kRenderModes);
    ReadShadows(members, faults);
    if (const Json* mask = members.Find("cullingMask"))
    {
        if (!mask->IsUint())
            faults.Add(members.PathOf("cullingMask"), "must be a whole number from 0 to 4294967295");
        else
        {
            Json bits(rapidjson::kObjectType);
            members.Set(bits, "m_Bits", Json(mask->GetUint()));
            members.Set("m_CullingMask", std::move(bits));
        }
    }
    if (faults.Lines().size() != faultsBefore)
        return false;
    Light* made = writer.Make<Light>(Light::kClassID);
    if (made == nullptr)
        return faults.Add(path, "this build cannot make a Light");
    if (!Fill(*made, members.Out(), faults, path))
    {
        DeleteObjectImmediately(made);
        return false;
    }
    gameObject.AddComponentInternal(made);
    writer.Place(*made, fileName, writer.NextLocalIdentifier(fileName));
    return true;
}

bool AddDescribedRenderSettings(DataFolderWriter& writer, const rapidjson::Value& settings, const std::string& path,
                                const char* fileName, DescriptionFaults& faults)
{
    const size_t faultsBefore = faults.Lines().size();
    ReadableMembers members(settings, path, "\"renderSettings\"", kSettingsKeys, faults);
    if (!members.Valid() && !settings.IsObject())
        return false;
    members.Flag("fog", "m_Fog");
    members.Named("fogMode", "m_FogMode", kFogModes);
    members.Colour("fogColor", "m_FogColor");
    members.Number("fogDensity", "m_FogDensity", 0.0f, 1.0f);
    members.Number("fogStart", "m_LinearFogStart", -kNoLimit, kNoLimit);
    members.Number("fogEnd", "m_LinearFogEnd", -kNoLimit, kNoLimit);
    const Json* start = members.Find("fogStart");
    const Json* end = members.Find("fogEnd");
    const float startValue = start != nullptr && start->IsNumber() ? start->GetFloat() : 0.0f;
    const float endValue = end != nullptr && end->IsNumber() ? end->GetFloat() : 300.0f;
    const bool numbersGiven = (start == nullptr || start->IsNumber()) && (end == nullptr || end->IsNumber());
    if ((start != nullptr || end != nullptr) && numbersGiven && endValue <= startValue)
        faults.Add(members.PathOf(end != nullptr ? "fogEnd" : "fogStart"),
                   "the fog must end beyond where it starts (\"fogEnd\" above \"fogStart\", 0 and 300 unless given)");
    members.Named("ambientMode", "m_AmbientMode", kAmbientModes);
    members.Colour("ambientSkyColor", "m_AmbientSkyColor");
    members.Colour("ambientEquatorColor", "m_AmbientEquatorColor");
    members.Colour("ambientGroundColor", "m_AmbientGroundColor");
    members.Number("ambientIntensity", "m_AmbientIntensity", 0.0f, 8.0f);
    if (faults.Lines().size() != faultsBefore)
        return false;
    // The built-in spot cookie belongs to the player's own resources, which the settings take
    // again when they apply with none; the folder stores no reference to it.
    members.Set("m_SpotCookie", Json(rapidjson::kNullType));
    members.Set("m_HaloTexture", Json(rapidjson::kNullType));
    RenderSettings* made = writer.Make<RenderSettings>(RenderSettings::kClassID);
    if (made == nullptr)
        return faults.Add(path, "this build cannot make RenderSettings");
    if (!Fill(*made, members.Out(), faults, path))
    {
        DeleteObjectImmediately(made);
        return false;
    }
    writer.Place(*made, fileName, writer.NextLocalIdentifier(fileName));
    return true;
}
