/*
 * Keeps the lightmaps and realtime GI mapping of the loaded scenes joined in the active scene's
 * settings, and renumbers renderers as scenes come and go. Callbacks registered at startup pass
 * scene loads, unloads and active-scene changes to those settings. An additive load moves the new
 * renderers' indices past the existing entries and then appends the scene's data as a recorded
 * range; an unload cuts that range out and moves later indices down. At draw time a renderer's
 * packed indices select texture IDs from tables derived from the lightmaps, so a change to
 * m_Lightmaps must be followed by RebuildLightmapTextureIDs.
 */
#include "Runtime/Rendering/Lighting/LightmapSettings.h"

#include "Runtime/CoreServices/Initialization/RuntimeInitialization.h"
#include "Runtime/CoreServices/Logging/LogSink.h"
#include "Runtime/CoreServices/Modules/ModuleInterfaces.h"
#include "Runtime/GraphicsDevice/ActiveColorSpace.h"
#include "Runtime/GraphicsDevice/BuiltinShaderParams.h"
#include "Runtime/GraphicsDevice/Formats/HDRDecodeValues.h"
#include "Runtime/GraphicsDevice/GfxDevice.h"
#include "Runtime/Interfaces/IEnlighten.h"
#include "Runtime/ObjectModel/Messaging/CallbackRegistry.h"
#include "Runtime/ObjectModel/Objects/ClassRegistry.h"
#include "Runtime/ObjectModel/Objects/InstanceIDMap.h"
#include "Runtime/ObjectModel/Objects/PostLoadAwakeQueue.h"
#include "Runtime/ObjectModel/Scenes/RuntimeSceneManager.h"
#include "Runtime/ObjectModel/Scenes/Scene.h"
#include "Runtime/Rendering/Lighting/LightProbes.h"
#include "Runtime/Rendering/Renderer.h"
#include "Runtime/Rendering/Textures/BuiltinTextures.h"
#include "Runtime/Rendering/Textures/Texture.h"
#include "Runtime/Shaders/GlobalShaderState.h"

#include "Runtime/ObjectModel/Managers/ManagerSlotTable.h"
#include "Runtime/Serialization/Transfer/Hash128SerializeTraits.h"
#include "Runtime/Serialization/Transfer/TransferSlots.h"
#include "Runtime/Serialization/Transfer/ValueTypeSerializeTraits.h"
#include <algorithm>

LightmapSettings::LightmapSettings(MemoryLabel label, ObjectCreationMode mode)
    : LevelGameManager(label, mode),
      m_Lightmaps(MemoryLabel::DynamicArray),
      m_LightmapsMode(kCombinedDirectional),
      m_RuntimeCPUUsage(kDefaultRuntimeCPUUsage)
{
}

LightmapSettings::~LightmapSettings() = default;

void LightmapSettings::Reset()
{
    Super::Reset();
    m_LightmapsMode = kCombinedDirectional;
    m_RuntimeCPUUsage = kDefaultRuntimeCPUUsage;
    m_GISettings.Reset();
}

int32_t LightmapSettings::GetDynamicClassID() const
{
    return kClassID;
}

// The order of these calls is the order of the fields in the stored data, so moving or adding one
// changes the format. The texture-ID tables and the lightmap ranges are not stored: they are made
// again after a load.
template<class TransferFunction>
void LightmapSettings::Transfer(TransferFunction& transfer)
{
    transfer.SetVersion(6);
    transfer.Transfer(m_EnlightenSceneMapping, "m_EnlightenSceneMapping");
    transfer.TransferWithTypeString(m_LightProbes, "m_LightProbes", "PPtr<LightProbes>");
    transfer.Transfer(m_Lightmaps, "m_Lightmaps");
    transfer.Transfer(m_LightmapsMode, "m_LightmapsMode");
    transfer.Align();
    transfer.Transfer(m_GISettings, "m_GISettings");
    transfer.Transfer(m_RuntimeCPUUsage, "m_RuntimeCPUUsage");
    // Runs after the fields are read, or the stored values would overwrite these. Data of version
    // 1 takes both corrections, data of version 2 or 3 only the first.
    if constexpr (TransferFunction::kIsConvertingReader)
    {
        // Older data: combined directional lightmaps; before realtime GI, baked lightmaps only.
        if (transfer.IsStoredVersionAtMost(3))
            m_LightmapsMode = kCombinedDirectional;
        if (transfer.IsStoredVersionAtMost(1))
        {
            m_GISettings.m_EnableBakedLightmaps = 1;
            m_GISettings.m_EnableRealtimeLightmaps = 0;
        }
    }
}

IMPLEMENT_OBJECT_TRANSFER(LightmapSettings)

LightProbes* LightmapSettings::GetLightProbesObject() const
{
    // The member is a PPtr<Object>, so a typed reference is made from its instance ID. It is
    // resolved on each call, which lets queries follow a probe set that was replaced by a merge or
    // a takeover.
    return PPtr<LightProbes>(m_LightProbes.GetInstanceID()).Deref();
}

bool LightmapSettings::HasLightProbes() const
{
    const LightProbes* probes = GetLightProbesObject();
    return probes != nullptr && probes->GetProbeCount() > 0;
}

bool LightmapSettings::HasTetrahedralizedLightProbes() const
{
    // Asks for tetrahedra and not for positions, because a set can hold probes without a
    // tetrahedralization.
    LightProbes* probes = GetLightProbesObject();
    return probes != nullptr && !probes->GetData().m_Tetrahedralization.m_Tetrahedra.empty();
}

bool LightmapSettings::GetLightProbeSH(uint32_t probeIndex, SphericalHarmonicsL2& result) const
{
    // Without a probe set the result is left untouched, unlike in GetInterpolatedLightProbe, so
    // callers must check the return value.
    const LightProbes* probes = GetLightProbesObject();
    if (probes == nullptr)
        return false;
    return probes->GetProbeCoefficients(probeIndex, result, m_GISettings.m_IndirectOutputScale);
}

void LightmapSettings::GetInterpolatedLightProbe(const Vector3f& position, int32_t& hint,
                                                 SphericalHarmonicsL2& result) const
{
    const LightProbes* probes = GetLightProbesObject();
    if (probes == nullptr)
    {
        // The result is cleared but the hint stays as it was.
        result.SetZero();
        return;
    }
    // InterpolateProbes needs somewhere to write the weights and the extrusion; they are dropped
    // here.
    float weights[4];
    float extrusion = 0.0f;
    probes->InterpolateProbes(position, hint, weights, extrusion, result, m_GISettings.m_IndirectOutputScale);
}

LightmapSettings* GetLightmapSettingsIfAny()
{
    // The cast is unchecked and relies on this slot holding nothing but LightmapSettings.
    return static_cast<LightmapSettings*>(GetManagerInSlotIfAny(kLightmapSettingsSlot));
}

namespace
{
constexpr int32_t kRendererClassID = 25;
constexpr int32_t kLightmapSettingsClassID = 157;
constexpr uint32_t kTextureDimension2D = 2;
// Built-in keyword indices.
constexpr int kKeywordLightmapOff = 13;
constexpr int kKeywordLightmapOn = 14;
constexpr int kKeywordDirLightmapOff = 15;
constexpr int kKeywordDirLightmapCombined = 16;
constexpr int kKeywordDirLightmapSeparate = 17;
constexpr int kKeywordDynamicLightmapOff = 18;
constexpr int kKeywordDynamicLightmapOn = 19;
// Loads that add a scene to those already loaded.
constexpr int32_t kLoadAdditive = 1;
constexpr int32_t kLoadAdditiveAsync = 5;
// The most lightmaps all loaded scenes may hold together (static indices 0 to 0xFFFD).
constexpr int32_t kMaxLightmapCount = 65533;

uint32_t ReferenceTextureID(const PPtr<Object>& reference)
{
    // A reference that does not resolve and an object that is not a texture both become null in
    // the cast, and so end up as the black texture.
    return GetTextureIDOrBlack(dynamic_cast<const Texture*>(reference.Deref()));
}

// The device's lightmap texture slots, found once the name registry exists.
enum LightmapTextureSlot
{
    // These values index both kNames and s_Indices in LightmapSlotIndex, so a new slot needs an
    // entry at the same place in each.
    kSlotLightmap = 0,
    kSlotLightmapInd,
    kSlotDynamicLightmap,
    kSlotDynamicDirectionality,
    kSlotDynamicNormal,
    kLightmapSlotCount
};

int LightmapSlotIndex(LightmapTextureSlot slot)
{
    static const char* const kNames[kLightmapSlotCount] = {"kestrum_Lightmap", "kestrum_LightmapInd",
                                                           "kestrum_DynamicLightmap", "kestrum_DynamicDirectionality",
                                                           "kestrum_DynamicNormal"};
    static int s_Indices[kLightmapSlotCount] = {-1, -1, -1, -1, -1};
    // A found index is kept for the life of the process. A slot that is still negative is looked
    // up again on the next call, so asking too early does no lasting harm.
    if (s_Indices[slot] < 0)
        FindBuiltinTexEnvParam(kNames[slot], &s_Indices[slot]);
    return s_Indices[slot];
}

void BindLightmapTexture(BuiltinShaderParamValues& values, LightmapTextureSlot slot, uint32_t textureID)
{
    const int index = LightmapSlotIndex(slot);
    if (index < 0)
        return;
    // The current value is read first so that its fields other than texture ID and dimension
    // survive the write.
    BuiltinTexEnvValue value = values.GetTexEnvParam(index);
    value.textureID = textureID;
    value.dimension = kTextureDimension2D;
    values.SetTexEnvParam(index, value);
}

// Clears the whole group before enabling one keyword, so exactly one of the group is on
// afterwards. The group must have consecutive indices: for 15 to 17 with 16 chosen, 15 and 17 end
// up off.
void SetOneOf(ShaderKeywordMask& keywords, int first, int last, int chosen)
{
    for (int k = first; k <= last; ++k)
        keywords.Disable(k);
    keywords.Enable(chosen);
}

LightmapSettings* FindLoadedLightmapSettings(Object* const* objects, size_t count)
{
    // The first match wins. The class test comes before the static_cast because the list holds
    // objects of many classes.
    for (size_t i = 0; i < count; ++i)
        if (objects[i] != nullptr &&
            ClassRegistry::IsDerivedFrom(objects[i]->GetDynamicClassID(), kLightmapSettingsClassID))
            return static_cast<LightmapSettings*>(objects[i]);
    return nullptr;
}

// A renderer's index moved by the shift when it is at or past the threshold and names a lightmap.
uint16_t ShiftedIndex(uint16_t index, int64_t threshold, int32_t shift, uint32_t noneFrom)
{
    // Markers for no lightmap, at or above noneFrom, must stay as they are. A default
    // LightmapIndexShift, with threshold -1 and shift 0, also changes nothing.
    if (shift == 0 || threshold < 0 || index >= noneFrom || static_cast<int64_t>(index) < threshold)
        return index;
    return static_cast<uint16_t>(static_cast<int32_t>(index) + shift);
}
}

uint32_t GetTextureIDOrBlack(const Texture* texture)
{
    if (texture != nullptr)
        return texture->GetTextureID().value;
    return GetBlackTextureID().value;
}

void LightmapSettings::AwakeFromLoad(int32_t awakeMode)
{
    Super::AwakeFromLoad(awakeMode);
    // The table is not part of the stored data, so it has to be derived once the lightmap
    // references have been read.
    RebuildLightmapTextureIDs();
}

void LightmapSettings::RebuildLightmapTextureIDs()
{
    m_LightmapTextureIDs.clear();
    m_LightmapTextureIDs.reserve(m_Lightmaps.size());
    for (const LightmapData& data : m_Lightmaps)
    {
        // Entry i belongs to m_Lightmaps[i], so a renderer's static index works for both arrays.
        // An unresolved reference still gets its entry, or the later ones would slip out of step.
        LightmapTextureIDs& ids = m_LightmapTextureIDs.push_back();
        ids.lightmap = ReferenceTextureID(data.m_Lightmap);
        ids.indirect = ReferenceTextureID(data.m_IndirectLightmap);
    }
}

void LightmapSettings::SetDynamicLightmapTextures(const DynamicLightmapTextureIDs* triples, size_t count)
{
    m_DynamicLightmapTextures.clear();
    if (count > 0 && triples != nullptr)
        m_DynamicLightmapTextures.assign(triples, triples + count);
}

void LightmapSettings::SetLightmaps(const dynamic_array<LightmapData>& lightmaps)
{
    // The scene ranges are not adjusted here, which is why RemoveLightmapsOfScene limits its erase
    // to the lightmaps that exist.
    m_Lightmaps.assign(lightmaps.begin(), lightmaps.end());
    RebuildLightmapTextureIDs();
}

void LightmapSettings::SetupLightmapsForDraw(uint32_t lightmapIndices, GlobalShaderState& state) const
{
    // For example 0xFFFF0002 splits into static index 2 and no realtime lightmap, and 0x0001FFFF
    // into realtime atlas 1 and no baked lightmap.
    const uint32_t staticIndex = lightmapIndices & 0xFFFFu;
    const uint32_t dynamicIndex = lightmapIndices >> 16;
    ShaderKeywordMask& keywords = state.keywords;

    int directional = kKeywordDirLightmapOff;
    // The directional keyword is needed as soon as either kind of lightmap is present, so it stays
    // off only when both are missing or the mode is non-directional.
    if (!(staticIndex > kLastLightmapIndex && dynamicIndex == kNoDynamicLightmapIndex))
    {
        if (m_LightmapsMode == kSeparateDirectional)
            directional = kKeywordDirLightmapSeparate;
        else if (m_LightmapsMode == kCombinedDirectional)
            directional = kKeywordDirLightmapCombined;
    }
    SetOneOf(keywords, kKeywordDirLightmapOff, kKeywordDirLightmapSeparate, directional);

    GfxDevice* device = GetGfxDevice();
    if (staticIndex > kLastLightmapIndex)
    {
        SetOneOf(keywords, kKeywordLightmapOff, kKeywordLightmapOn, kKeywordLightmapOff);
    }
    else
    {
        SetOneOf(keywords, kKeywordLightmapOff, kKeywordLightmapOn, kKeywordLightmapOn);
        // An index past the table (a scene whose lightmaps could not be joined) binds nothing.
        const LightmapTextureIDs pair =
            staticIndex < m_LightmapTextureIDs.size() ? m_LightmapTextureIDs[staticIndex] : LightmapTextureIDs();
        // Without a device the keywords are still set and only the texture binding is skipped.
        if (device != nullptr)
        {
            BindLightmapTexture(device->GetBuiltinParamValues(), kSlotLightmap, pair.lightmap);
            BindLightmapTexture(device->GetBuiltinParamValues(), kSlotLightmapInd, pair.indirect);
        }
    }

    if (dynamicIndex == kNoDynamicLightmapIndex)
    {
        SetOneOf(keywords, kKeywordDynamicLightmapOff, kKeywordDynamicLightmapOn, kKeywordDynamicLightmapOff);
    }
    else
    {
        SetOneOf(keywords, kKeywordDynamicLightmapOff, kKeywordDynamicLightmapOn, kKeywordDynamicLightmapOn);
        // An index past the table gives a default triple, whose IDs are all 0; the keyword stays
        // on.
        const DynamicLightmapTextureIDs triple = dynamicIndex < m_DynamicLightmapTextures.size()
                                                     ? m_DynamicLightmapTextures[dynamicIndex]
                                                     : DynamicLightmapTextureIDs();
        if (device != nullptr)
        {
            BuiltinShaderParamValues& values = device->GetBuiltinParamValues();
            BindLightmapTexture(values, kSlotDynamicLightmap, triple.lightmap);
            // Combined mode binds the directionality texture and separate mode the normal texture
            // as well. A slot that the mode does not use keeps its earlier binding.
            if (m_LightmapsMode != kNonDirectional)
                BindLightmapTexture(values, kSlotDynamicDirectionality, triple.directionality);
            if (m_LightmapsMode == kSeparateDirectional)
                BindLightmapTexture(values, kSlotDynamicNormal, triple.normal);
        }
    }
}

Vector4f LightmapSettings::GetLightmapHDRDecodeValues() const
{
    const bool linear = GetActiveColorSpace() == ColorSpace::kLinear;
    // Only the first lightmap is examined and its values serve the whole table, so the lightmaps
    // joined here need to share one encoding.
    const Texture* first =
        m_Lightmaps.empty() ? nullptr : dynamic_cast<const Texture*>(m_Lightmaps[0].m_Lightmap.Deref());
    // The second argument is true only when rendering is linear and the texture's stored colour
    // space is not 0. With no usable first lightmap, format 0 is assumed.
    const HDRDecodeValues values =
        first != nullptr ? GetHDRDecodeValues(first->GetLightmapFormat(), linear && first->GetStoredColorSpace() != 0)
                         : GetHDRDecodeValues(0, false);
    return Vector4f(values.x, values.y, values.z, values.w);
}

Vector4f LightmapSettings::GetDynamicLightmapHDRDecodeValues() const
{
    const bool linear = GetActiveColorSpace() == ColorSpace::kLinear;
    // Only the second component depends on the colour space: 1 in linear, otherwise 0.45454547,
    // which is 1 / 2.2.
    return Vector4f(5.0f, linear ? 1.0f : 0.45454547f, 0.0f, 0.0f);
}

void LightmapSettings::SetLightmapHDRDecodeValues(GlobalShaderState& state) const
{
    // Function-local statics register the names on the first call and not during static
    // construction, when the name registry may not exist yet.
    static const FastPropertyName staticName(FastPropertyName::LookupOrRegister("kestrum_Lightmap_HDR"));
    static const FastPropertyName dynamicName(FastPropertyName::LookupOrRegister("kestrum_DynamicLightmap_HDR"));
    state.properties.SetVector(staticName, GetLightmapHDRDecodeValues(), 0);
    state.properties.SetVector(dynamicName, GetDynamicLightmapHDRDecodeValues(), 0);
}

void LightmapSettings::AppendLightmaps(int32_t sceneHandle, const dynamic_array<LightmapData>& source)
{
    const size_t n = source.size();
    if (n < 1)
        return;
    // A total of 65533 is accepted and 65534 refused: 65000 held plus 533 fits, plus 534 does not.
    // The highest index is then 0xFFFC, clear of the values that mean no lightmap. A refusal
    // changes neither the table nor the ranges, so unloading that scene later finds no share to
    // cut.
    if (m_Lightmaps.size() + n >= 0xFFFE)
    {
        ErrorStringF("Can't append %i lightmaps, since that would exceed the %i lightmaps limit. ", static_cast<int>(n),
                     kMaxLightmapCount);
        return;
    }
    // Taken before the table grows, since this is where the new share starts.
    const int32_t first = static_cast<int32_t>(m_Lightmaps.size());
    m_Lightmaps.reserve(m_Lightmaps.size() + n);
    for (const LightmapData& data : source)
        m_Lightmaps.push_back(data);
    AppendSceneRange(m_LightmapRanges, sceneHandle, first, static_cast<int32_t>(n));
    RebuildLightmapTextureIDs();
}

// Cuts a scene's share out of the table, closes the gap in the ranges and returns the move that
// renderers still have to make. The caller must apply it, as OnSceneUnloaded does, or later scenes
// would draw with the wrong lightmaps.
LightmapIndexShift LightmapSettings::RemoveLightmapsOfScene(int32_t sceneHandle)
{
    LightmapIndexShift result;
    const int32_t rangeIndex = FindSceneRange(m_LightmapRanges, sceneHandle);
    // The scene has no recorded share, and the default result moves nothing.
    if (rangeIndex < 0)
        return result;
    // Copied, because the entry is erased below while its numbers are still needed.
    const SceneRange range = m_LightmapRanges[static_cast<size_t>(rangeIndex)];
    const bool wasLast = static_cast<size_t>(rangeIndex) + 1 == m_LightmapRanges.size();
    // Ranges are ours, but the lightmaps may have been replaced since: erase only what exists.
    const size_t begin = std::min(static_cast<size_t>(std::max(range.first, 0)), m_Lightmaps.size());
    const size_t end = std::min(begin + static_cast<size_t>(std::max(range.count, 0)), m_Lightmaps.size());
    m_Lightmaps.erase(m_Lightmaps.begin() + begin, m_Lightmaps.begin() + end);
    m_LightmapRanges.erase(m_LightmapRanges.begin() + rangeIndex);
    // After the erase, rangeIndex names the range that followed the removed one, so the loop
    // covers just the shares that moved down.
    for (size_t i = static_cast<size_t>(rangeIndex); i < m_LightmapRanges.size(); ++i)
        m_LightmapRanges[i].first -= range.count;
    RebuildLightmapTextureIDs();
    if (!wasLast)
    {
        // The threshold uses the old numbering, which renderers still hold. With shares of 3, 2
        // and 4 lightmaps, removing the second gives threshold 5 and shift -2, so index 6 becomes
        // 4. When the last share goes nothing follows it, and the default result stands.
        result.threshold = static_cast<int64_t>(range.first) + range.count;
        result.shift = -range.count;
    }
    return result;
}

// Additive loads join the new scene to the existing data; the other modes start the bookkeeping
// afresh.
void LightmapSettings::OnSceneLoaded(int32_t sceneHandle, Object* const* loadedObjects, size_t count, int32_t loadMode)
{
    if (loadMode == kLoadAdditive || loadMode == kLoadAdditiveAsync)
    {
        MergeAdditiveScene(sceneHandle, loadedObjects, count);
    }
    else
    {
        // The lightmaps held now count as this scene's single share, starting at index 0. Ranges
        // of earlier scenes are dropped, and an empty table records no range.
        m_EnlightenSceneMapping.ResetSceneRanges(sceneHandle);
        m_LightmapRanges.clear();
        if (!m_Lightmaps.empty())
            AppendSceneRange(m_LightmapRanges, sceneHandle, 0, static_cast<int32_t>(m_Lightmaps.size()));
    }
    // Comes last, so that the mapping already includes the scene when its realtime GI data is
    // loaded.
    if (IEnlighten* realtimeGI = GetEnlightenRuntimeManager())
        realtimeGI->LoadSceneData(sceneHandle);
}

void LightmapSettings::OnSceneLoaded(int32_t sceneHandle, const PostLoadAwakeQueue& awakeQueue, int32_t loadMode)
{
    // Looked up again by ID: an object destroyed while the scene was awoken is left out.
    dynamic_array<Object*> objects(MemoryLabel::TempAlloc);
    for (int bucket = 0; bucket < PostLoadAwakeQueue::kBucketCount; ++bucket)
    {
        for (size_t i = 0; i < awakeQueue.GetBucketSize(bucket); ++i)
        {
            if (Object* object = FindRegisteredObjectOnMainThread(awakeQueue.GetEntry(bucket, i).instanceID))
                objects.push_back(object);
        }
    }
    // The list holds only objects that were found, in bucket order, and is needed no longer than
    // this call.
    OnSceneLoaded(sceneHandle, objects.data(), objects.size(), loadMode);
}

// Joins an additively loaded scene's settings into these. Renderers are renumbered first, then the
// lightmaps and the mapping are appended, and the probe set is replaced last.
void LightmapSettings::MergeAdditiveScene(int32_t sceneHandle, Object* const* loadedObjects, size_t count)
{
    LightmapSettings* loaded = FindLoadedLightmapSettings(loadedObjects, count);
    // Without settings among the loaded objects there is nothing to join, and joining these
    // settings to themselves would double their data.
    if (loaded == nullptr || loaded == this)
        return;
    const EnlightenSceneMapping& loadedMapping = loaded->m_EnlightenSceneMapping;
    if (!loaded->m_Lightmaps.empty() || !loadedMapping.m_Systems.empty())
    {
        // Differing modes only cause a warning. The current mode is kept and applies to the joined
        // lightmaps too.
        if (loaded->m_LightmapsMode != m_LightmapsMode)
            WarningStringF("The loaded level has a different lightmaps mode than the current one. Current: %d. "
                           "Loaded: %d. Will use: %d.",
                           m_LightmapsMode, loaded->m_LightmapsMode, m_LightmapsMode);
        // Both bases must be read before anything is appended, because the appends change these
        // sizes.
        const uint32_t lightmapBase = static_cast<uint32_t>(m_Lightmaps.size());
        const uint32_t atlasBase = static_cast<uint32_t>(m_EnlightenSceneMapping.m_SystemAtlases.size());
        // With both tables empty the new scene's indices are right already, and the walk over its
        // objects is saved.
        if (lightmapBase != 0 || atlasBase != 0)
        {
            for (size_t i = 0; i < count; ++i)
            {
                Object* object = loadedObjects[i];
                if (object == nullptr || !ClassRegistry::IsDerivedFrom(object->GetDynamicClassID(), kRendererClassID))
                    continue;
                Renderer& renderer = *static_cast<Renderer*>(object);
                const uint32_t staticIndex = renderer.GetLightmapIndex();
                const uint32_t dynamicIndex = renderer.GetRealtimeLightmapIndex();
                // With 4 lightmaps present, index 1 becomes 5. The test keeps the marker for no
                // lightmap out of the sum: 0xFFFF + 4 would wrap to 3 and name a real lightmap.
                if (staticIndex <= kLastLightmapIndex)
                    renderer.SetLightmapIndex(static_cast<uint16_t>(staticIndex + lightmapBase));
                if (dynamicIndex < 0xFFFE)
                    renderer.SetRealtimeLightmapIndex(static_cast<uint16_t>(dynamicIndex + atlasBase));
            }
        }
        AppendLightmaps(sceneHandle, loaded->m_Lightmaps);
        // The atlas indices set above count on this append placing the loaded scene's atlases
        // after the existing ones.
        if (!loadedMapping.m_Systems.empty())
            m_EnlightenSceneMapping.AppendScene(sceneHandle, loadedMapping);
    }
    // Probe sets are not combined: the newest scene that has probes supplies the set for all, and
    // a scene without probes leaves the present one in place.
    if (loaded->HasLightProbes())
        m_LightProbes = loaded->m_LightProbes;
}

// Cuts the scene out of the GI mapping and the lightmap table, then moves the renderers once for
// both. The two have separate range lists, so a scene may have a share in one and not the other.
void LightmapSettings::OnSceneUnloaded(int32_t sceneHandle)
{
    LightmapIndexShift dynamicShift;
    const int32_t range = FindSceneRange(m_EnlightenSceneMapping.m_SceneRanges, sceneHandle);
    if (range >= 0)
    {
        // The result packs two numbers: the threshold in the low 32 bits and the signed shift in
        // the high 32, with -1 for no move. 0xFFFFFFFE00000006 unpacks to threshold 6 and shift
        // -2.
        const int64_t packed = m_EnlightenSceneMapping.RemoveScene(range);
        if (packed != -1)
        {
            dynamicShift.threshold = static_cast<int64_t>(static_cast<uint32_t>(packed & 0xFFFFFFFF));
            dynamicShift.shift = static_cast<int32_t>(packed >> 32);
        }
        // Nothing is read: the GI data the remaining scenes need is loaded already.
        if (IEnlighten* realtimeGI = GetEnlightenRuntimeManager())
            realtimeGI->SyncWithSceneMapping("");
    }
    const LightmapIndexShift staticShift = RemoveLightmapsOfScene(sceneHandle);
    // Nothing after the removed shares has moved, so the search through the renderers can be
    // skipped.
    if (staticShift.shift == 0 && dynamicShift.shift == 0)
        return;
    dynamic_array<Object*> renderers(MemoryLabel::TempAlloc);
    // The order does not matter, as each renderer is moved on its own.
    FindObjectsOfClass(kRendererClassID, renderers, FoundObjectOrder::kUnsorted);
    for (Object* object : renderers)
    {
        Renderer& renderer = *static_cast<Renderer*>(object);
        // Renderers of the leaving scene may still be in the list; their indices lie below the
        // threshold and stay as they are.
        renderer.SetLightmapIndex(
            ShiftedIndex(renderer.GetLightmapIndex(), staticShift.threshold, staticShift.shift, 0xFFFE));
        renderer.SetRealtimeLightmapIndex(
            ShiftedIndex(renderer.GetRealtimeLightmapIndex(), dynamicShift.threshold, dynamicShift.shift, 0xFFFE));
    }
}

// Copies the probe reference, the lightmaps with their ranges, the scene mapping and the realtime
// textures. The lightmaps mode, GI settings and CPU usage remain those of the new scene.
void LightmapSettings::TakeOverFrom(const LightmapSettings& previous)
{
    m_LightProbes = previous.m_LightProbes;
    if (&previous != this)
    {
        m_Lightmaps.assign(previous.m_Lightmaps.begin(), previous.m_Lightmaps.end());
        // The ranges must travel with the lightmaps, or a later unload could not find the share of
        // a scene that was loaded under the previous settings.
        m_LightmapRanges.assign(previous.m_LightmapRanges.begin(), previous.m_LightmapRanges.end());
        const EnlightenSceneMapping& from = previous.m_EnlightenSceneMapping;
        EnlightenSceneMapping& to = m_EnlightenSceneMapping;
        to.m_Renderers.assign(from.m_Renderers.begin(), from.m_Renderers.end());
        to.m_Systems.assign(from.m_Systems.begin(), from.m_Systems.end());
        to.m_Probesets.assign(from.m_Probesets.begin(), from.m_Probesets.end());
        to.m_SystemAtlases.assign(from.m_SystemAtlases.begin(), from.m_SystemAtlases.end());
        to.m_TerrainChunks.assign(from.m_TerrainChunks.begin(), from.m_TerrainChunks.end());
        to.m_SceneRanges.assign(from.m_SceneRanges.begin(), from.m_SceneRanges.end());
        to.m_RendererLookup.assign(from.m_RendererLookup.begin(), from.m_RendererLookup.end());
    }
    // Baked texture IDs are derived again from the copied references. The realtime table has no
    // such references here, so its IDs are copied as they are.
    RebuildLightmapTextureIDs();
    SetDynamicLightmapTextures(previous.m_DynamicLightmapTextures.data(), previous.m_DynamicLightmapTextures.size());
}

void LightmapSettingsOnActiveSceneChanged(int32_t previousScene, int32_t newScene)
{
    RuntimeSceneManager* scenes = GetSceneManager();
    if (scenes == nullptr)
        return;
    Scene* previous = scenes->FindSceneByHandle(previousScene);
    Scene* next = scenes->FindSceneByHandle(newScene);
    // Both scenes must still be found, since the data is taken from one scene's settings and put
    // into the other's.
    if (previous == nullptr || next == nullptr)
        return;
    // The settings come from the two scenes themselves, because the lookup of the active settings
    // gives just one of them. The cast also turns an empty slot into null.
    auto* from = dynamic_cast<LightmapSettings*>(previous->GetManager(kLightmapSettingsSlot));
    auto* to = dynamic_cast<LightmapSettings*>(next->GetManager(kLightmapSettingsSlot));
    if (from == nullptr || to == nullptr)
        return;
    to->TakeOverFrom(*from);
}

void LightmapSettingsOnSceneLoaded(int32_t sceneHandle, PostLoadAwakeQueue& awakeQueue, int32_t loadMode)
{
    // The scene is joined to the active settings, which need not be the ones stored with the
    // loaded scene.
    if (LightmapSettings* active = GetLightmapSettingsIfAny())
        active->OnSceneLoaded(sceneHandle, awakeQueue, loadMode);
}

void LightmapSettingsOnSceneUnloaded(int32_t sceneHandle)
{
    if (LightmapSettings* active = GetLightmapSettingsIfAny())
        active->OnSceneUnloaded(sceneHandle);
}

namespace
{
// Each function registered here must be unregistered in LeaveLightmapSceneCallbacks with the same
// pointer.
void JoinLightmapSceneCallbacks(void*)
{
    EngineCallbackRegistry& callbacks = GetEngineCallbackRegistry();
    callbacks.afterSceneAwake.Register(&LightmapSettingsOnSceneLoaded);
    callbacks.sceneUnloading.Register(&LightmapSettingsOnSceneUnloaded);
    callbacks.activeSceneChanged.Register(&LightmapSettingsOnActiveSceneChanged);
}

void LeaveLightmapSceneCallbacks(void*)
{
    EngineCallbackRegistry& callbacks = GetEngineCallbackRegistry();
    callbacks.afterSceneAwake.Unregister(&LightmapSettingsOnSceneLoaded);
    callbacks.sceneUnloading.Unregister(&LightmapSettingsOnSceneUnloaded);
    callbacks.activeSceneChanged.Unregister(&LightmapSettingsOnActiveSceneChanged);
}

// Initialising this constant registers the join and leave functions with the runtime's startup and
// cleanup, so the callback registry is not touched during static construction.
const int s_LightmapSceneCallbacks = RegisterRuntimeInitializeAndCleanupAt<int>(
    0, &JoinLightmapSceneCallbacks, &LeaveLightmapSceneCallbacks, 0, nullptr);
}
