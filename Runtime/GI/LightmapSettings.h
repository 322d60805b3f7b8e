#pragma once

#include "Runtime/CoreServices/Containers/dynamic_array.h"
#include "Runtime/GI/EnlightenSceneMapping.h"
#include "Runtime/GI/GISettings.h"
#include "Runtime/ObjectModel/Managers/GameManager.h"
#include "Runtime/ObjectModel/Objects/ObjectTransfer.h"
#include "Runtime/ObjectModel/Objects/PPtr.h"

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
    int32_t GetDynamicClassID() const override;
    DECLARE_OBJECT_TRANSFER()

    const dynamic_array<LightmapData>& GetLightmaps() const { return m_Lightmaps; }
    PPtr<Object> GetLightProbes() const { return m_LightProbes; }
    int32_t GetLightmapsMode() const { return m_LightmapsMode; }
    const GISettings& GetGISettings() const { return m_GISettings; }
    int32_t GetRuntimeCPUUsage() const { return m_RuntimeCPUUsage; }
    const EnlightenSceneMapping& GetSceneMapping() const { return m_EnlightenSceneMapping; }

private:
    EnlightenSceneMapping m_EnlightenSceneMapping;
    PPtr<Object> m_LightProbes;
    dynamic_array<LightmapData> m_Lightmaps;
    int32_t m_LightmapsMode;
    GISettings m_GISettings;
    int32_t m_RuntimeCPUUsage;
};

// The active scene's lightmap settings, or null before a scene has made them.
LightmapSettings* GetLightmapSettingsIfAny();
