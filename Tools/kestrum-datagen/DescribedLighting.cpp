/*
 * Turns a readable light or a scene's render settings into an object in the data folder. Both
 * entry points take the same path: DescribedMembers checks the readable members and collects them
 * under their serialized names, the object is made only if no fault was added, Fill writes the
 * collected fields through its transfer, and the writer places it in the file. An object that
 * cannot be filled is deleted before it is placed, so a failure leaves nothing behind in the
 * folder. Faults accumulate in a list shared with the caller, which is why success is judged by
 * its growth.
 */
#include "Tools/kestrum-datagen/DescribedLighting.h"

#include "Runtime/ObjectModel/GameObjects/GameObject.h"
#include "Runtime/ObjectModel/Objects/Object.h"
#include "Runtime/Rendering/Lighting/Light.h"
#include "Runtime/Rendering/Lighting/RenderSettings.h"
#include "Tools/kestrum-datagen/DataFolderWriter.h"
#include "Tools/kestrum-datagen/DescribedFields.h"
#include "Tools/kestrum-datagen/DescribedMembers.h"
#include "Tools/kestrum-datagen/DescriptionFaults.h"

#include <cstdint>

namespace
{
typedef rapidjson::Value Json;

// These tables map readable names to stored numbers. The entry with a null name ends each table,
// since no count is passed along with it; a new name must go before it.
const NamedValue kLightTypes[] = {{"Spot", 0}, {"Directional", 1}, {"Point", 2}, {nullptr, 0}};
const NamedValue kRenderModes[] = {{"Auto", 0}, {"Important", 1}, {"NotImportant", 2}, {nullptr, 0}};
const NamedValue kShadowKinds[] = {{"None", 0}, {"Hard", 1}, {"Soft", 2}, {nullptr, 0}};
const NamedValue kFogModes[] = {{"Linear", RenderSettings::kFogLinear},
                                {"Exponential", RenderSettings::kFogExponential},
                                {"ExponentialSquared", RenderSettings::kFogExponentialSquared},
                                {nullptr, 0}};
// The numbers have a gap: Flat is stored as 3, so a value cannot be derived from its place in the
// table.
const NamedValue kAmbientModes[] = {{"Skybox", 0}, {"Gradient", 1}, {"Flat", 3}, {"Custom", 4}, {nullptr, 0}};

// "flare" is listed so that it is not refused as unknown, though nothing here reads it: the caller
// fills it in later.
const char* const kLightKeys[] = {"type",       "color",   "intensity",   "range", "spotAngle",
                                  "renderMode", "shadows", "cullingMask", "flare", nullptr};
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
                                     "flareStrength",
                                     "flareFadeSpeed",
                                     nullptr};

// Fills the resolver's place for fields that name no object; the only reference fields written
// here are set to null.
bool NoReferences(const Json&, const char*, const std::string&, int32_t&)
{
    return false;
}

// Accepts two forms and stores both as an "m_Shadows" struct. The text "Hard" becomes {"m_Type":
// 1} and describes no other shadow field; the object form may set each of the five.
void ReadShadows(DescribedMembers& members, DescriptionFaults& faults)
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
    // The nested reader records into the same fault list, so the caller's count notices a bad
    // shadow member although nothing is returned from here.
    DescribedMembers inner(*shadows, path, "\"shadows\"", kShadowKeys, faults);
    inner.Named("type", "m_Type", kShadowKinds);
    inner.Number("strength", "m_Strength", 0.0f, 1.0f);
    inner.Number("bias", "m_Bias", 0.0f, 2.0f);
    inner.Number("normalBias", "m_NormalBias", 0.0f, 3.0f);
    inner.Number("nearPlane", "m_NearPlane", 0.1f, 10.0f);
    // A deep copy with the outer document's allocator: inner and the memory of its values are gone
    // when this function returns, while the outer fields are used afterwards.
    members.Set("m_Shadows", Json(inner.Out(), members.Out().GetAllocator()));
}

// Writes the described fields through the object's own transfer.
bool Fill(Object& object, const rapidjson::Document& fields, DescriptionFaults& faults, const std::string& path)
{
    // The two nulls say that no key is to be skipped, as the fields already carry stored names,
    // and that there is no script class, as enumerations were already turned into numbers.
    return FillDescribedFields(object, fields, nullptr, nullptr, NoReferences, faults, path);
}
}

Light* AddDescribedLight(DataFolderWriter& writer, Kestrum::GameObject& gameObject, const rapidjson::Value& light,
                         const std::string& path, const char* fileName, DescriptionFaults& faults)
{
    const size_t faultsBefore = faults.Lines().size();
    DescribedMembers members(light, path, "\"light\"", kLightKeys, faults);
    // Only something that is not an object ends the reading here. An object with an unknown key is
    // read on, so that its other faults are reported too; the count below still refuses it.
    if (!members.Valid() && !light.IsObject())
        return nullptr;
    if (members.Find("type") == nullptr)
        faults.Add(path, "a light needs its \"type\": " + Listed(kLightTypes));
    members.Named("type", "m_Type", kLightTypes);
    members.Colour("color", "m_Color");
    members.Number("intensity", "m_Intensity", 0.0f, 8.0f);
    // The range must be above 0, as the last argument excludes the limit itself; an intensity of 0
    // is allowed.
    members.Number("range", "m_Range", 0.0f, kNoLimit, true);
    members.Number("spotAngle", "m_SpotAngle", 1.0f, 179.0f);
    members.Named("renderMode", "m_RenderMode", kRenderModes);
    ReadShadows(members, faults);
    if (const Json* mask = members.Find("cullingMask"))
    {
        // IsUint refuses negative numbers, fractions and anything above 32 bits: -1 is a fault,
        // 4294967295 selects all 32 bits.
        if (!mask->IsUint())
            faults.Add(members.PathOf("cullingMask"), "must be a whole number from 0 to 4294967295");
        else
        {
            // The mask is stored as a struct with one member, so the number has to be wrapped: 5
            // becomes {"m_Bits": 5}.
            Json bits(rapidjson::kObjectType);
            members.Set(bits, "m_Bits", Json(mask->GetUint()));
            members.Set("m_CullingMask", std::move(bits));
        }
    }
    // Compares counts instead of asking members.Valid(), because the missing type, the mask and
    // the nested shadows record their faults directly in the list.
    if (faults.Lines().size() != faultsBefore)
        return nullptr;
    Light* made = writer.Make<Light>(Light::kClassID);
    if (made == nullptr)
        return faults.Add(path, "this build cannot make a Light"), nullptr;
    if (!Fill(*made, members.Out(), faults, path))
    {
        // The light is not yet attached to the game object or placed, so nothing else has to be
        // undone.
        DeleteObjectImmediately(made);
        return nullptr;
    }
    // Attached only once filled, so that the game object does not receive a light whose fields
    // were refused.
    gameObject.AddComponentInternal(made);
    writer.Place(*made, fileName, writer.NextLocalIdentifier(fileName));
    return made;
}

bool AddDescribedRenderSettings(DataFolderWriter& writer, const rapidjson::Value& settings, const std::string& path,
                                const char* fileName, DescriptionFaults& faults)
{
    const size_t faultsBefore = faults.Lines().size();
    DescribedMembers members(settings, path, "\"renderSettings\"", kSettingsKeys, faults);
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
    // The fault is put on "fogEnd" when it was given, otherwise on "fogStart", so that it points
    // at a member the description really has.
    if ((start != nullptr || end != nullptr) && numbersGiven && endValue <= startValue)
        faults.Add(members.PathOf(end != nullptr ? "fogEnd" : "fogStart"),
                   "the fog must end beyond where it starts (\"fogEnd\" above \"fogStart\", 0 and 300 unless given)");
    members.Named("ambientMode", "m_AmbientMode", kAmbientModes);
    members.Colour("ambientSkyColor", "m_AmbientSkyColor");
    members.Colour("ambientEquatorColor", "m_AmbientEquatorColor");
    members.Colour("ambientGroundColor", "m_AmbientGroundColor");
    members.Number("ambientIntensity", "m_AmbientIntensity", 0.0f, 8.0f);
    members.Number("flareStrength", "m_FlareStrength", 0.0f, 1.0f);
    members.Number("flareFadeSpeed", "m_FlareFadeSpeed", 0.0f, kNoLimit, true);
    if (faults.Lines().size() != faultsBefore)
        return false;
    // The built-in spot cookie belongs to the player's own resources, which the settings take
    // again when they apply with none; the folder stores no reference to it.
    members.Set("m_SpotCookie", Json(rapidjson::kNullType));
    // Written as an explicit null because a field left out would keep whatever the new object
    // holds.
    members.Set("m_HaloTexture", Json(rapidjson::kNullType));
    RenderSettings* made = writer.Make<RenderSettings>(RenderSettings::kClassID);
    if (made == nullptr)
        return faults.Add(path, "this build cannot make RenderSettings");
    if (!Fill(*made, members.Out(), faults, path))
    {
        DeleteObjectImmediately(made);
        return false;
    }
    // Placed last, after the fill has succeeded, so the scene's file receives only complete
    // settings.
    writer.Place(*made, fileName, writer.NextLocalIdentifier(fileName));
    return true;
}
