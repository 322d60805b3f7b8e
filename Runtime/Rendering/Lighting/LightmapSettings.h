#pragma once

#include "Runtime/CoreServices/Containers/dynamic_array.h"
#include "Runtime/CoreServices/Math/SphericalHarmonicsL2.h"
#include "Runtime/CoreServices/Math/Vector3.h"
#include "Runtime/CoreServices/Math/Vector4.h"
#include "Runtime/ObjectModel/Managers/GameManager.h"
#include "Runtime/ObjectModel/Objects/ObjectTransfer.h"
#include "Runtime/ObjectModel/Objects/PPtr.h"
#include "Runtime/Rendering/Lighting/EnlightenSceneMapping.h"
#include "Runtime/Rendering/Lighting/GISettings.h"

class LightProbes;
class Object;
class PostLoadAwakeQueue;
class Texture;
struct GlobalShaderState;

// One baked lightmap: the colour lightmap and its directional or indirect companion.
struct LightmapData
{
    PPtr<Object> m_Lightmap;
    PPtr<Object> m_IndirectLightmap;

    static const char* GetTypeString() { return "LightmapData"; }
    static constexpr size_t kMinimumStreamedSize = 24;
    template<class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.TransferWithTypeString(m_Lightmap, "m_Lightmap", "PPtr<Texture2D>");
        transfer.TransferWithTypeString(m_IndirectLightmap, "m_IndirectLightmap", "PPtr<Texture2D>");
    }
};

// The texture IDs a draw binds for one baked lightmap, and for one realtime lightmap atlas.
struct LightmapTextureIDs
{
    uint32_t lightmap = 0;
    uint32_t indirect = 0;
};
struct DynamicLightmapTextureIDs
{
    uint32_t lightmap = 0;
    uint32_t directionality = 0;
    uint32_t normal = 0;
};

// Where lightmap indices at or past the threshold move when a scene's share is cut out.
struct LightmapIndexShift
{
    int64_t threshold = -1;
    int32_t shift = 0;
};

// Static indices above this, and a dynamic index of 0xFFFF, mean no lightmap.
constexpr uint32_t kLastLightmapIndex = 0xFFFD;
constexpr uint32_t kNoDynamicLightmapIndex = 0xFFFF;

// A scene's baked lightmaps, light-probe set, directional lightmap mode, global-illumination
// settings and scene mapping (per-scene manager slot 25). Every scene file stores one; the scene
// manager makes one for a scene that has none. Stored as "LightmapSettings" version 6.
class LightmapSettings : public LevelGameManager
{
public:
    static constexpr int32_t kClassID = 157;
    static constexpr char kClassName[] = "LightmapSettings";
    typedef LevelGameManager Super;

    // m_LightmapsMode values.
    enum LightmapsMode : int32_t
    {
        kNonDirectional = 0,
        kCombinedDirectional = 1,
        kSeparateDirectional = 2,
    };
    static constexpr int32_t kDefaultRuntimeCPUUsage = 25;

    LightmapSettings(MemoryLabel label, ObjectCreationMode mode);
    ~LightmapSettings() override;

    // Combined directional lightmaps, 25 % of the processors for the GI workers, default GI
    // settings; the lightmaps, probes and scene mapping stay.
    void Reset() override;
    // Rebuilds the lightmap texture-ID table, whatever the mode.
    void AwakeFromLoad(int32_t awakeMode) override;
    int32_t GetDynamicClassID() const override;
    DECLARE_OBJECT_TRANSFER()

    const dynamic_array<LightmapData>& GetLightmaps() const { return m_Lightmaps; }
    PPtr<Object> GetLightProbes() const { return m_LightProbes; }
    int32_t GetLightmapsMode() const { return m_LightmapsMode; }
    const GISettings& GetGISettings() const { return m_GISettings; }
    int32_t GetRuntimeCPUUsage() const { return m_RuntimeCPUUsage; }
    const EnlightenSceneMapping& GetSceneMapping() const { return m_EnlightenSceneMapping; }

    // One pair per lightmap, the black texture's ID for a reference that does not resolve.
    void RebuildLightmapTextureIDs();
    const dynamic_array<LightmapTextureIDs>& GetLightmapTextureIDs() const { return m_LightmapTextureIDs; }
    // Replaces the realtime lightmap table with a copy of the triples (none empties it).
    void SetDynamicLightmapTextures(const DynamicLightmapTextureIDs* triples, size_t count);
    const dynamic_array<DynamicLightmapTextureIDs>& GetDynamicLightmapTextures() const
    {
        return m_DynamicLightmapTextures;
    }
    // Binds a renderer's lightmaps (low 16 bits static index, high 16 realtime index) and sets the
    // lightmap keywords of the state. Indices past the tables bind texture 0.
    void SetupLightmapsForDraw(uint32_t lightmapIndices, GlobalShaderState& state) const;
    Vector4f GetLightmapHDRDecodeValues() const;
    Vector4f GetDynamicLightmapHDRDecodeValues() const;
    // "kestrum_Lightmap_HDR" and "kestrum_DynamicLightmap_HDR" in the state's property sheet.
    void SetLightmapHDRDecodeValues(GlobalShaderState& state) const;

    // A loaded scene's lightmaps joined at the end as that scene's share; refused with a logged
    // error when the indices would run out.
    void AppendLightmaps(int32_t sceneHandle, const dynamic_array<LightmapData>& source);
    // Cuts the scene's share out; later shares move down. Returns how later indices move.
    LightmapIndexShift RemoveLightmapsOfScene(int32_t sceneHandle);
    const SceneRangeList& GetLightmapRanges() const { return m_LightmapRanges; }
    // A scene finished loading (its objects awoken); the objects are the load's own.
    void OnSceneLoaded(int32_t sceneHandle, Object* const* loadedObjects, size_t count, int32_t loadMode);
    // The same with the load's awake queue: its objects still alive, in queue order.
    void OnSceneLoaded(int32_t sceneHandle, const PostLoadAwakeQueue& awakeQueue, int32_t loadMode);
    // The scene's lightmaps, probes and mapping joined into these (the active scene's) settings.
    void MergeAdditiveScene(int32_t sceneHandle, Object* const* loadedObjects, size_t count);
    // The scene's share cut out and the live renderers' indices moved to match.
    void OnSceneUnloaded(int32_t sceneHandle);
    // The accumulated data follows the active scene from the previous settings to these.
    void TakeOverFrom(const LightmapSettings& previous);

    void SetLightmaps(const dynamic_array<LightmapData>& lightmaps);
    void SetLightProbes(PPtr<Object> probes) { m_LightProbes = probes; }
    void SetLightmapsMode(int32_t mode) { m_LightmapsMode = mode; }
    EnlightenSceneMapping& GetSceneMapping() { return m_EnlightenSceneMapping; }

    // The light-probe set when its reference resolves.
    LightProbes* GetLightProbesObject() const;
    // The set resolves and has probe positions / tetrahedra.
    bool HasLightProbes() const;
    bool HasTetrahedralizedLightProbes() const;
    // The coefficients of one probe (false without a probe set), realtime ones scaled by the GI
    // settings' indirect output scale.
    bool GetLightProbeSH(uint32_t probeIndex, SphericalHarmonicsL2& result) const;
    // The probes' light blended at the position; the hint is the cell the search starts from and
    // ends on. Zero without a probe set.
    void GetInterpolatedLightProbe(const Vector3f& position, int32_t& hint, SphericalHarmonicsL2& result) const;

private:
    EnlightenSceneMapping m_EnlightenSceneMapping;
    PPtr<Object> m_LightProbes;
    dynamic_array<LightmapData> m_Lightmaps;
    int32_t m_LightmapsMode;
    GISettings m_GISettings;
    int32_t m_RuntimeCPUUsage;
    dynamic_array<LightmapTextureIDs> m_LightmapTextureIDs;
    dynamic_array<DynamicLightmapTextureIDs> m_DynamicLightmapTextures;
    SceneRangeList m_LightmapRanges;
};

// The texture's ID, or the black texture's for none.
uint32_t GetTextureIDOrBlack(const Texture* texture);
// The active-scene change: the new scene's settings take the accumulated data of the previous.
void LightmapSettingsOnActiveSceneChanged(int32_t previousScene, int32_t newScene);
// A scene load's objects were awoken: the active settings take in the scene (nothing without them).
void LightmapSettingsOnSceneLoaded(int32_t sceneHandle, PostLoadAwakeQueue& awakeQueue, int32_t loadMode);
// A loaded scene is being unloaded: the active settings cut its share out (nothing without them).
void LightmapSettingsOnSceneUnloaded(int32_t sceneHandle);

// The active scene's lightmap settings, or null before a scene has made them.
LightmapSettings* GetLightmapSettingsIfAny();
