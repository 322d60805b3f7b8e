#pragma once

#include "Runtime/CoreServices/Containers/dynamic_array.h"
#include "Runtime/CoreServices/Math/AABB.h"
#include "Runtime/CoreServices/Math/Vector3.h"
#include "Runtime/CoreServices/Math/Vector4.h"
#include "Runtime/Rendering/Lighting/RealtimeReflectionProbes.h"

#include <deque>

#include <cstdint>

class BaseRenderer;
class Texture;
class Transform;
namespace Kestrum
{
class GameObject;
}

// A reflection probe as the manager reads it. The probe component that fills it is not part of
// the engine core: it registers its record with the manager and removes it again.
struct ReflectionProbeInfo
{
    // Instance ID of the probe's game object: its transform gives position, rotation and scale.
    int32_t gameObject = 0;
    // 0 cube, 1 planar (realtime rendering only, never selected for objects).
    int32_t type = 0;
    // 0 baked, 1 realtime, 2 custom texture.
    int32_t mode = 0;
    int32_t refreshMode = 0;
    int32_t timeSlicing = 0;
    int32_t resolution = 128;
    int32_t importance = 1;
    // Full size of the influence box, and its centre's offset from the probe (world axes).
    Vector3f boxSize = Vector3f(10, 10, 10);
    Vector3f boxOffset = Vector3f(0, 0, 0);
    float nearClip = 0.3f;
    float farClip = 1000.0f;
    float shadowDistance = 100.0f;
    int32_t clearFlags = 1;
    uint32_t cullingMask = 0xFFFFFFFFu;
    Vector4f backgroundColor = Vector4f(0.192f, 0.302f, 0.475f, 0.0f);
    int32_t bakedTexture = 0;
    int32_t customTexture = 0;
    float intensity = 1.0f;
    float blendDistance = 1.0f;
    bool hdr = true;
    bool boxProjection = false;
    bool occlusionCulling = true;
    int32_t lastFinishedFrame = -1;
    int32_t requestedFrame = -1;
    // Index into the manager's cube entries, -1 while it has none.
    int32_t entryIndex = -1;
    bool pending = false;
    bool inProgress = false;
    // The result of realtime rendering, and whether it holds a finished result.
    int32_t realtimeTexture = 0;
    bool realtimeTextureValid = false;
    int32_t targetTexture = 0;
    // The pooled work textures of the update in flight.
    ProbeRenderState* renderState = nullptr;
};

// The texture, decode values and placement one object samples a probe with.
struct ReflectionProbeSlot
{
    Vector3f boxCentre;
    Vector3f boxExtents;
    int32_t textureID;
    Vector4f hdrDecode;
    Vector3f probePosition;
    float boxProjection;
};

// An object's two probes and the weight of the first; compared byte for byte.
struct ReflectionProbeBlock
{
    ReflectionProbeSlot slots[2];
    float blendWeight;
};

struct CubeProbeEntry
{
    int32_t textureID;
    Vector4f hdrDecode;
    Vector3f position;
    float boxProjection;
    int32_t importance;
};

struct ProbeCandidate
{
    int64_t cubeIndex;
    float overlap;
    int32_t importance;
};

// The probe list, one compact entry per cube probe refreshed every frame, and the default
// reflection where no probe applies.
class ReflectionProbeManager
{
public:
    ReflectionProbeManager();
    // Releases the pooled work textures and the probe camera.
    ~ReflectionProbeManager();
    ReflectionProbeManager(const ReflectionProbeManager&) = delete;
    ReflectionProbeManager& operator=(const ReflectionProbeManager&) = delete;

    void AddProbe(ReflectionProbeInfo* probe);
    void RemoveProbe(ReflectionProbeInfo* probe);
    const dynamic_array<ReflectionProbeInfo*>& GetProbes() const { return m_Probes; }
    bool HasProbe(const ReflectionProbeInfo* probe) const;
    ReflectionProbeInfo* GetProbeByEntry(int32_t entryIndex) const;
    // The cube entry's texture and decode values, for realtime renders (no other field changes).
    void OverrideEntryTexture(int32_t index, int32_t textureID, const Vector4f& hdrDecode);

    // Stores the default texture and intensity and rebuilds the entries.
    void SetDefaultReflection(int32_t textureInstanceID, float intensity);
    // The default texture when it resolves, else the built-in black cube (0 without it).
    int32_t GetDefaultReflectionTexture() const;
    Vector4f GetDefaultReflectionHDRDecode() const;
    const ReflectionProbeBlock& GetDefaultReflectionBlock() const { return m_DefaultBlock; }

    void RebuildProbeEntries();
    void UpdateProbeEntry(ReflectionProbeInfo& probe, int32_t index);
    const dynamic_array<AABB>& GetCubeBounds() const { return m_CubeBounds; }
    const dynamic_array<CubeProbeEntry>& GetCubeEntries() const { return m_CubeEntries; }

    // The probe forced by the anchor (its cube entry index, importance), with the bounds possibly
    // replaced by the anchor's position; false without a forced probe.
    bool ResolveProbeAnchor(const Transform* anchor, AABB& bounds, int32_t& forcedIndex,
                            int32_t& forcedImportance) const;
    void GetRendererReflectionProbesAt(const AABB& bounds, const Transform* anchor, int32_t usage,
                                       ReflectionProbeBlock& out) const;
    void SelectReflectionProbes(const AABB& bounds, int32_t forcedIndex, int32_t forcedImportance, int32_t usage,
                                ReflectionProbeBlock& out) const;

    // Realtime updates (RealtimeReflectionProbes.h).
    dynamic_array<ProbeUpdateRequest> immediateRequests;
    std::deque<ProbeUpdateRequest> queuedRequests;
    dynamic_array<ProbeRenderState*> renderStates;
    // The quality level's "realtimeReflectionProbes" last seen, -1 before the first update.
    int32_t realtimeFlagCache = -1;
    int32_t probeCamera = 0;

private:
    void FillSlot(ReflectionProbeSlot& slot, const ProbeCandidate& candidate) const;

    int32_t m_DefaultTexture;
    float m_DefaultIntensity;
    dynamic_array<ReflectionProbeInfo*> m_Probes;
    dynamic_array<AABB> m_CubeBounds;
    dynamic_array<CubeProbeEntry> m_CubeEntries;
    ReflectionProbeBlock m_DefaultBlock;
};

// The one manager (null before creation and after destruction).
ReflectionProbeManager* GetReflectionProbeManager();
void CreateReflectionProbeManager();
void DestroyReflectionProbeManager();

// The probe's texture by mode: custom, the realtime result (the black cube until it holds one),
// or baked; another mode logs "Unknown probe mode: %d" and gives 0.
int32_t GetProbeTexture(const ReflectionProbeInfo& probe);
// Decode values of the texture's HDR kind times the intensity; those of kind 0 without one.
Vector4f GetTextureHDRDecode(const Texture* texture, float intensity);
Vector3f GetProbeBoxCentre(const ReflectionProbeInfo& probe);
Vector3f GetProbeBoxExtents(const ReflectionProbeInfo& probe);
// Volume of the boxes' intersection (at least 1e-5), -1 when they do not overlap.
float BoxOverlapVolume(const AABB& a, const AABB& b);
// Higher importance first, then (when the overlaps differ by more than 1e-5 squared) the larger
// overlap, then the box centre nearer to the object's.
bool CompareProbeCandidates(const ProbeCandidate& a, const ProbeCandidate& b, const Vector3f& objectCentre,
                            const dynamic_array<AABB>& cubeBounds);
float ComputeProbeBlendWeight(const ProbeCandidate* candidates, size_t count, const AABB& objectBounds,
                              const dynamic_array<AABB>& cubeBounds, int32_t usage);
// An object's block: from the probes when its renderer uses them, else the default given.
void GetObjectReflectionProbes(const BaseRenderer& renderer, const AABB& bounds, const ReflectionProbeBlock& fallback,
                               ReflectionProbeBlock& out);
void ClearReflectionProbeBlock(ReflectionProbeBlock& block);
