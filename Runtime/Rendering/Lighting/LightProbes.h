#pragma once

#include "Runtime/CoreServices/Containers/dynamic_array.h"
#include "Runtime/CoreServices/Math/SphericalHarmonicsL2.h"
#include "Runtime/ObjectModel/Objects/NamedObject.h"
#include "Runtime/ObjectModel/Objects/ObjectTransfer.h"
#include "Runtime/Rendering/Lighting/LightProbeData.h"

#include <cstdint>

// A scene's baked light probes: positions, one set of coefficients per probe and the
// tetrahedralization that finds the probes around any point. Realtime coefficients attached by
// global illumination are added, scaled, to every answer. Data whose indices leave its arrays is
// reported once on load and then answers as an empty asset.
class LightProbes : public NamedObject
{
public:
    typedef NamedObject Super;
    static constexpr int32_t kClassID = 258;
    static constexpr char kClassName[] = "LightProbes";

    LightProbes(MemoryLabel label, ObjectCreationMode mode);
    ~LightProbes() override;

    void AwakeFromLoad(int32_t awakeMode) override;
    int32_t GetDynamicClassID() const override;
    DECLARE_OBJECT_TRANSFER()

    // Blends the coefficients of the probes around the position. The hint is the cell the walk
    // starts from and ends on (-1 when there are no probes).
    void InterpolateProbes(const Vector3f& position, int32_t& hint, float weights[4], float& extrusion,
                           SphericalHarmonicsL2& result, float realtimeScale) const;
    // Baked coefficients of the probe (zero past them) plus the scaled realtime ones.
    bool GetProbeCoefficients(uint32_t probeIndex, SphericalHarmonicsL2& result, float realtimeScale) const;
    int32_t GetProbeCount() const { return static_cast<int32_t>(m_Data.m_Positions.size()); }

    void RebuildProbeSetIndex();
    // The first probe of the set with the hash, or -1.
    int32_t FindProbeSetOffset(const Hash128& hash) const;
    struct ProbeSetEntry
    {
        Hash128 key;
        ProbeSetIndex value;
    };
    const dynamic_array<ProbeSetEntry>& GetProbeSetIndex() const { return m_ProbeSetIndex; }
    // Accepted only with one record per probe; null always detaches. The buffer stays its owner's.
    void SetRealtimeCoefficients(const dynamic_array<SphericalHarmonicsL2>* coefficients);

    LightProbeData& GetData() { return m_Data; }
    dynamic_array<SphericalHarmonicsL2>& GetBakedCoefficients() { return m_BakedCoefficients; }
    bool IsUsable() const { return m_Usable; }

private:
    LightProbeData m_Data;
    dynamic_array<ProbeSetEntry> m_ProbeSetIndex;
    dynamic_array<SphericalHarmonicsL2> m_BakedCoefficients;
    const dynamic_array<SphericalHarmonicsL2>* m_RealtimeCoefficients;
    // Cleared when the loaded data would make queries read outside its arrays.
    bool m_Usable;
};

// The light probes of the active scene's lightmap settings, or null when it has none.
LightProbes* GetSceneLightProbes();
