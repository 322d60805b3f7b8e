/*
 * Blends the spherical harmonics of the probes around a position and looks up probe sets by hash.
 * Loading checks the data once, and InterpolateProbes relies on that result before it lets
 * FindEnclosingCell walk the cells. Each probe's value is its baked coefficients plus, when a
 * realtime array is set, a scaled realtime part. The hash lookup uses a separate sorted index,
 * which RebuildProbeSetIndex must refresh after the probe sets change.
 */
#include "Runtime/Rendering/Lighting/LightProbes.h"

#include "Runtime/CoreServices/Logging/LogSink.h"
#include "Runtime/Rendering/Lighting/LightmapSettings.h"
#include "Runtime/Serialization/Transfer/SphericalHarmonicsSerializeTraits.h"
#include "Runtime/Serialization/Transfer/TransferSlots.h"

#include <algorithm>
#include <cstring>

namespace
{
// Keys order as two little-endian 64-bit numbers: the first eight bytes, then the last eight.
bool ProbeSetKeyLess(const LightProbes::ProbeSetEntry& a, const LightProbes::ProbeSetEntry& b)
{
    if (a.key.first != b.key.first)
        return a.key.first < b.key.first;
    return a.key.second < b.key.second;
}
}

LightProbes::LightProbes(MemoryLabel label, ObjectCreationMode mode)
    : NamedObject(label, mode),
      m_ProbeSetIndex(MemoryLabel::DynamicArray),
      m_BakedCoefficients(MemoryLabel::DynamicArray),
      m_RealtimeCoefficients(nullptr),
      m_Usable(true)
{
}

LightProbes::~LightProbes() = default;

void LightProbes::AwakeFromLoad(int32_t awakeMode)
{
    Super::AwakeFromLoad(awakeMode);
    // Checked once here because the cell walk does no bounds checks; failing data stays loaded but
    // is not interpolated.
    m_Usable = IsLightProbeDataConsistent(m_Data);
    if (!m_Usable)
        ErrorString("Light probe data is corrupted: a probe or cell index lies outside its array", GetInstanceID());
}

int32_t LightProbes::GetDynamicClassID() const
{
    return kClassID;
}

bool LightProbes::GetProbeCoefficients(uint32_t probeIndex, SphericalHarmonicsL2& result, float realtimeScale) const
{
    // A probe without baked coefficients starts from zero, so the realtime part can still
    // contribute on its own.
    if (probeIndex < m_BakedCoefficients.size())
        result = m_BakedCoefficients[probeIndex];
    else
        result.SetZero();
    if (m_RealtimeCoefficients != nullptr && probeIndex < m_RealtimeCoefficients->size())
        result.AddWeighted((*m_RealtimeCoefficients)[probeIndex], realtimeScale);
    return true;
}

void LightProbes::InterpolateProbes(const Vector3f& position, int32_t& hint, float weights[4], float& extrusion,
                                    SphericalHarmonicsL2& result, float realtimeScale) const
{
    result.SetZero();
    const size_t cellCount = m_Data.m_Tetrahedralization.m_Tetrahedra.size();
    // Rejected data gives the same outcome as empty data: zero coefficients, zero weights and hint
    // -1. Extrusion is left as the caller passed it.
    if (!m_Usable || cellCount == 0 || m_Data.m_Positions.empty())
    {
        hint = -1;
        weights[0] = weights[1] = weights[2] = weights[3] = 0.0f;
        return;
    }
    FindEnclosingCell(m_Data, position, hint, weights, extrusion);
    if (hint < 0 || static_cast<size_t>(hint) >= cellCount)
        return;
    const Tetrahedron& cell = m_Data.m_Tetrahedralization.m_Tetrahedra[static_cast<size_t>(hint)];
    // An outer cell has three probes; its negative fourth index is a marker and must not reach
    // GetProbeCoefficients, where the cast would turn it into a huge index.
    const int probeCount = cell.indices[3] < 0 ? 3 : 4;
    for (int i = 0; i < probeCount; ++i)
    {
        SphericalHarmonicsL2 coefficients;
        GetProbeCoefficients(static_cast<uint32_t>(cell.indices[i]), coefficients, realtimeScale);
        result.AddWeighted(coefficients, weights[i]);
    }
}

void LightProbes::RebuildProbeSetIndex()
{
    m_ProbeSetIndex.clear();
    for (const ProbeSetIndex& set : m_Data.m_ProbeSets)
        m_ProbeSetIndex.push_back(ProbeSetEntry{set.m_Hash, set});
    // FindProbeSetOffset does a binary search with the same comparison, so the order here and the
    // order there must stay identical.
    std::sort(m_ProbeSetIndex.begin(), m_ProbeSetIndex.end(), ProbeSetKeyLess);
}

int32_t LightProbes::FindProbeSetOffset(const Hash128& hash) const
{
    const ProbeSetEntry probe{hash, ProbeSetIndex{}};
    const auto* found = std::lower_bound(m_ProbeSetIndex.begin(), m_ProbeSetIndex.end(), probe, ProbeSetKeyLess);
    // lower_bound returns the first key not less than the hash, which may be a different key,
    // hence the equality test. -1 means that the set is unknown.
    if (found == m_ProbeSetIndex.end() || found->key != hash)
        return -1;
    return found->value.m_Offset;
}

// Only the pointer is kept, so the array must outlive its use here. Null removes the realtime
// part; an array whose size differs from the probe count is ignored and the previous one stays
// set.
void LightProbes::SetRealtimeCoefficients(const dynamic_array<SphericalHarmonicsL2>* coefficients)
{
    if (coefficients != nullptr && coefficients->size() != m_Data.m_Positions.size())
        return;
    m_RealtimeCoefficients = coefficients;
}

template<class TransferFunction>
void LightProbes::Transfer(TransferFunction& transfer)
{
    Super::template Transfer<TransferFunction>(transfer);
    transfer.Transfer(m_Data, "m_Data");
    transfer.Transfer(m_BakedCoefficients, "m_BakedCoefficients");
}

IMPLEMENT_OBJECT_TRANSFER(LightProbes)

LightProbes* GetSceneLightProbes()
{
    const LightmapSettings* settings = GetLightmapSettingsIfAny();
    if (settings == nullptr)
        return nullptr;
    // The reference is resolved anew on each call, by instance ID.
    return PPtr<LightProbes>(settings->GetLightProbes().GetInstanceID()).Deref();
}
