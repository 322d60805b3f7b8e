/*
 * Picks the one or two reflection probes an object samples and the weight between them, falling
 * back to a default reflection. Probe records registered with AddProbe are flattened by
 * RebuildProbeEntries into two parallel arrays, bounds and entries, which selection reads instead
 * of the records. A lookup goes from GetObjectReflectionProbes through the anchor check to
 * SelectReflectionProbes, which gathers overlapping boxes, sorts them, fills the slots and
 * computes the weight. Newly added or changed probes therefore take effect only after their entry
 * is rebuilt or updated. One global manager also holds the realtime requests and pooled work
 * textures, which are let go when a probe leaves, the active scene changes or the manager is
 * destroyed.
 */
#include "Runtime/Rendering/Lighting/ReflectionProbeManager.h"

#include "Runtime/CoreServices/Logging/LogSink.h"
#include "Runtime/CoreServices/Memory/MemoryMacros.h"
#include "Runtime/GraphicsDevice/ActiveColorSpace.h"
#include "Runtime/GraphicsDevice/Formats/HDRDecodeValues.h"
#include "Runtime/ObjectModel/GameObjects/GameObject.h"
#include "Runtime/ObjectModel/GameObjects/Transform.h"
#include "Runtime/ObjectModel/Messaging/CallbackRegistry.h"
#include "Runtime/ObjectModel/Objects/DestroyObjects.h"
#include "Runtime/ObjectModel/Objects/Object.h"
#include "Runtime/Rendering/BaseRenderer.h"
#include "Runtime/Rendering/Skybox/Skybox.h"
#include "Runtime/Rendering/Textures/BuiltinTextures.h"
#include "Runtime/Rendering/Textures/Cubemap.h"
#include "Runtime/Rendering/Textures/Texture.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace
{
constexpr int32_t kProbeModeBaked = 0;
constexpr int32_t kProbeModeRealtime = 1;
constexpr int32_t kProbeModeCustom = 2;
constexpr int32_t kProbeTypeCube = 0;
// Serves as the floor for volumes, so flat or touching boxes neither vanish nor cause a division
// by zero, and as the tolerance on the squared overlap difference when sorting.
constexpr float kMinimumOverlap = 1e-5f;
// Usage 3: the object takes one probe at full weight (a probe forced through its anchor).
constexpr int32_t kUsageSingle = 3;
// Usage 2: a lone probe that covers only part of the object is mixed with the default reflection
// left in the second slot.
constexpr int32_t kUsageBlendWithDefault = 2;

ReflectionProbeManager* s_ProbeManager = nullptr;

const Texture* ProbeResolveTexture(int32_t instanceID)
{
    if (instanceID == 0)
        return nullptr;
    // The cast gives null both for an ID that no longer resolves and for an object that is not a
    // texture; callers treat null as "use the black cube".
    return dynamic_cast<const Texture*>(InstanceIDToObject(instanceID));
}

int32_t BlackCubeInstanceID()
{
    const Cubemap* cube = GetBlackCubeTexture();
    return cube != nullptr ? GetInstanceIDOf(cube) : 0;
}

int32_t GpuIDOrBlackCube(const Texture* texture)
{
    if (texture != nullptr)
        return static_cast<int32_t>(texture->GetTextureID().value);
    return static_cast<int32_t>(GetBlackCubeTextureID().value);
}

Vector3f ProbePosition(const ReflectionProbeInfo& probe)
{
    auto* gameObject = dynamic_cast<Kestrum::GameObject*>(InstanceIDToObject(probe.gameObject));
    const Transform* transform = gameObject != nullptr ? gameObject->GetTransform() : nullptr;
    // A probe whose game object is gone sits at the world origin instead of failing.
    return transform != nullptr ? transform->GetPosition() : Vector3f(0, 0, 0);
}

float BoxVolume(const AABB& box)
{
    // Extents are half sizes, so each axis contributes a factor of 2: extents (1, 2, 3) give 8 * 6
    // = 48.
    return 8.0f * box.m_Extent.x * box.m_Extent.y * box.m_Extent.z;
}

bool BoxInside(const AABB& inner, const AABB& outer)
{
    // Indexing from x relies on Vector3f keeping x, y and z next to each other; the other box
    // helpers do the same.
    for (int axis = 0; axis < 3; ++axis)
    {
        const float innerMin = (&inner.m_Center.x)[axis] - (&inner.m_Extent.x)[axis];
        const float innerMax = (&inner.m_Center.x)[axis] + (&inner.m_Extent.x)[axis];
        const float outerMin = (&outer.m_Center.x)[axis] - (&outer.m_Extent.x)[axis];
        const float outerMax = (&outer.m_Center.x)[axis] + (&outer.m_Extent.x)[axis];
        // Shared faces still count as inside, so two equal boxes are each inside the other and the
        // caller's first test decides.
        if (innerMin < outerMin || innerMax > outerMax)
            return false;
    }
    return true;
}

AABB EnclosingBox(const AABB& a, const AABB& b)
{
    Vector3f low, high;
    for (int axis = 0; axis < 3; ++axis)
    {
        (&low.x)[axis] =
            std::min((&a.m_Center.x)[axis] - (&a.m_Extent.x)[axis], (&b.m_Center.x)[axis] - (&b.m_Extent.x)[axis]);
        (&high.x)[axis] =
            std::max((&a.m_Center.x)[axis] + (&a.m_Extent.x)[axis], (&b.m_Center.x)[axis] + (&b.m_Extent.x)[axis]);
    }
    return AABB((low + high) * 0.5f, (high - low) * 0.5f);
}
}

int32_t GetProbeTexture(const ReflectionProbeInfo& probe)
{
    switch (probe.mode)
    {
    case kProbeModeCustom: return probe.customTexture;
    case kProbeModeRealtime:
        if (probe.realtimeTexture != 0 && probe.realtimeTextureValid)
            return probe.realtimeTexture;
        return BlackCubeInstanceID();
    case kProbeModeBaked: return probe.bakedTexture;
    default: ErrorStringF("Unknown probe mode: %d", probe.mode); return 0;
    }
}

Vector4f GetTextureHDRDecode(const Texture* texture, float intensity)
{
    const bool linear = GetActiveColorSpace() == ColorSpace::kLinear;
    // Without a texture the kind is 0 and the conversion flag false; with one, the flag needs both
    // a linear active colour space and a texture stored with a nonzero colour space.
    const HDRDecodeValues values =
        texture == nullptr ? GetHDRDecodeValuesWithIntensity(0, false, intensity)
                           : GetHDRDecodeValuesWithIntensity(texture->GetLightmapFormat(),
                                                             linear && texture->GetStoredColorSpace() != 0, intensity);
    return Vector4f(values.x, values.y, values.z, values.w);
}

Vector3f GetProbeBoxCentre(const ReflectionProbeInfo& probe)
{
    // The offset is added without the probe's rotation or scale, which keeps the box aligned to
    // the world axes as AABB needs.
    return ProbePosition(probe) + probe.boxOffset;
}

Vector3f GetProbeBoxExtents(const ReflectionProbeInfo& probe)
{
    // The absolute value keeps a negative size from turning the box inside out: size (-10, 10, 4)
    // gives extents (5, 5, 2).
    return Vector3f(std::fabs(probe.boxSize.x) * 0.5f, std::fabs(probe.boxSize.y) * 0.5f,
                    std::fabs(probe.boxSize.z) * 0.5f);
}

float BoxOverlapVolume(const AABB& a, const AABB& b)
{
    float volume = 1.0f;
    for (int axis = 0; axis < 3; ++axis)
    {
        const float low =
            std::max((&a.m_Center.x)[axis] - (&a.m_Extent.x)[axis], (&b.m_Center.x)[axis] - (&b.m_Extent.x)[axis]);
        const float high =
            std::min((&a.m_Center.x)[axis] + (&a.m_Extent.x)[axis], (&b.m_Center.x)[axis] + (&b.m_Extent.x)[axis]);
        // One separated axis is enough to rule the pair out. Boxes that merely touch have high
        // equal to low and go on with a zero volume, which the floor below lifts to 1e-5, so a
        // flat or point-sized object still finds its probe.
        if (high < low)
            return -1.0f;
        // For x ranges -1..1 and 0.5..2.5 the shared length is 0.5; with 2 shared on both other
        // axes the volume is 0.5 * 2 * 2 = 2.
        volume *= high - low;
    }
    return std::max(volume, kMinimumOverlap);
}

bool CompareProbeCandidates(const ProbeCandidate& a, const ProbeCandidate& b, const Vector3f& objectCentre,
                            const dynamic_array<AABB>& cubeBounds)
{
    if (a.importance != b.importance)
        return a.importance > b.importance;
    const float difference = a.overlap - b.overlap;
    // Squaring drops the sign, so the tolerance is about 0.003 in volume: overlaps 1.000 and 1.002
    // count as equal (4e-6) and distance decides, while 1.00 and 1.01 (1e-4) are ordered by
    // overlap.
    if (difference * difference > kMinimumOverlap)
        return a.overlap > b.overlap;
    const float da = SqrMagnitude(cubeBounds[static_cast<size_t>(a.cubeIndex)].m_Center - objectCentre);
    const float db = SqrMagnitude(cubeBounds[static_cast<size_t>(b.cubeIndex)].m_Center - objectCentre);
    return da < db;
}

// Gives the weight of the first candidate; the second slot gets the rest. Needs at least one
// candidate, in sorted order, and looks at no more than the first two.
float ComputeProbeBlendWeight(const ProbeCandidate* candidates, size_t count, const AABB& objectBounds,
                              const dynamic_array<AABB>& cubeBounds, int32_t usage)
{
    // A flat object has zero volume; with the same floor here as in BoxOverlapVolume, a flat
    // object inside a probe gets 1e-5 / 1e-5 = 1.
    const float volume = std::max(BoxVolume(objectBounds), kMinimumOverlap);
    const float a = candidates[0].overlap;
    // A lone probe normally takes full weight. With usage 2 it takes the share of the object it
    // covers: an overlap of 2 in a volume of 8 gives 0.25, and the default reflection supplies
    // 0.75.
    if (count < 2)
        return usage == kUsageBlendWithDefault ? std::clamp(a / volume, 0.0f, 1.0f) : 1.0f;
    const ProbeCandidate& first = candidates[0];
    const ProbeCandidate& second = candidates[1];
    const float b = second.overlap;
    // The more important probe rules wherever it reaches, and the other fills only the part of the
    // object outside it.
    if (first.importance > second.importance)
        return a / volume;
    if (second.importance > first.importance)
        return 1.0f - b / volume;
    const AABB& boxA = cubeBounds[static_cast<size_t>(first.cubeIndex)];
    const AABB& boxB = cubeBounds[static_cast<size_t>(second.cubeIndex)];
    // At equal importance an enclosed box is treated as the more specific one and gets its full
    // covered share.
    if (BoxInside(boxA, boxB))
        return a / volume;
    // The same rule seen from the second probe, whose share is b / volume: with b = 2 and volume 8
    // the first keeps 0.75.
    if (BoxInside(boxB, boxA))
        return 1.0f - b / volume;
    // Boxes that overlap only partly share in proportion: overlaps 3 and 1 give 0.75. Overlapping
    // candidates have at least 1e-5 each, so the sum is not zero.
    return a / (a + b);
}

void ClearReflectionProbeBlock(ReflectionProbeBlock& block)
{
    // Blocks are compared byte for byte, so any padding has to start out equal as well.
    std::memset(&block, 0, sizeof(block));
}

ReflectionProbeManager::ReflectionProbeManager()
    : m_DefaultTexture(0),
      m_DefaultIntensity(1.0f),
      m_Probes(MemoryLabel::Renderer),
      m_CubeBounds(MemoryLabel::Renderer),
      m_CubeEntries(MemoryLabel::Renderer)
{
    ClearReflectionProbeBlock(m_DefaultBlock);
    // Run with no probes yet, this fills the default block, so lookups have a valid fallback from
    // the start.
    RebuildProbeEntries();
}

ReflectionProbeManager::~ReflectionProbeManager()
{
    // The probes belong to their components, which may be gone by now: they are not touched.
    m_Probes.clear();
    ReleaseProbeRenderStates(*this, true);
    // The camera is held by instance ID, so one already destroyed elsewhere just fails to resolve
    // here.
    if (Object* camera = InstanceIDToObject(probeCamera))
        DestroyObjectHighLevel(camera);
}

bool ReflectionProbeManager::HasProbe(const ReflectionProbeInfo* probe) const
{
    return std::find(m_Probes.begin(), m_Probes.end(), probe) != m_Probes.end();
}

ReflectionProbeInfo* ReflectionProbeManager::GetProbeByEntry(int32_t entryIndex) const
{
    for (ReflectionProbeInfo* probe : m_Probes)
        if (probe->entryIndex == entryIndex)
            return probe;
    return nullptr;
}

void ReflectionProbeManager::OverrideEntryTexture(int32_t index, int32_t textureID, const Vector4f& hdrDecode)
{
    // Probes without a cube entry carry index -1 and are ignored here. An override lasts until the
    // entry is next rebuilt or updated, which picks the texture from the probe's mode again.
    if (index < 0 || static_cast<size_t>(index) >= m_CubeEntries.size())
        return;
    m_CubeEntries[static_cast<size_t>(index)].textureID = textureID;
    m_CubeEntries[static_cast<size_t>(index)].hdrDecode = hdrDecode;
}

void ReflectionProbeManager::AddProbe(ReflectionProbeInfo* probe)
{
    // The pointer itself is kept, so the record must stay alive until RemoveProbe. Adding it twice
    // has no effect, and it gets no cube entry until the next rebuild.
    if (probe == nullptr || std::find(m_Probes.begin(), m_Probes.end(), probe) != m_Probes.end())
        return;
    m_Probes.push_back(probe);
}

void ReflectionProbeManager::RemoveProbe(ReflectionProbeInfo* probe)
{
    auto found = std::find(m_Probes.begin(), m_Probes.end(), probe);
    if (found == m_Probes.end())
        return;
    m_Probes.erase(found);
    // The arrays are left as they are, so the other probes' indices stay right until the next
    // rebuild closes the gap.
    probe->entryIndex = -1;
    // Requests of a probe that left the list are dropped.
    auto isProbe = [probe](const ProbeUpdateRequest& request) { return request.probe == probe; };
    // Requests hold a raw pointer to the record, which its owner may free once this call returns.
    immediateRequests.erase(std::remove_if(immediateRequests.begin(), immediateRequests.end(), isProbe),
                            immediateRequests.end());
    queuedRequests.erase(std::remove_if(queuedRequests.begin(), queuedRequests.end(), isProbe), queuedRequests.end());
    if (probe->renderState != nullptr)
    {
        // The work textures go back to the pool for reuse; they are not deleted here.
        probe->renderState->free = 1;
        probe->renderState = nullptr;
    }
}

void ReflectionProbeManager::SetDefaultReflection(int32_t textureInstanceID, float intensity)
{
    m_DefaultTexture = textureInstanceID;
    m_DefaultIntensity = intensity;
    // The default's texture ID and decode values are cached in the default block, so a new default
    // shows only after a rebuild.
    RebuildProbeEntries();
}

int32_t ReflectionProbeManager::GetDefaultReflectionTexture() const
{
    // Checked at each call because the stored ID can outlive its texture.
    if (ProbeResolveTexture(m_DefaultTexture) != nullptr)
        return m_DefaultTexture;
    return BlackCubeInstanceID();
}

Vector4f ReflectionProbeManager::GetDefaultReflectionHDRDecode() const
{
    return GetTextureHDRDecode(ProbeResolveTexture(m_DefaultTexture), m_DefaultIntensity);
}

void ReflectionProbeManager::RebuildProbeEntries()
{
    m_CubeBounds.clear();
    m_CubeEntries.clear();
    m_CubeBounds.reserve(m_Probes.size());
    m_CubeEntries.reserve(m_Probes.size());

    const Texture* defaultTexture = ProbeResolveTexture(m_DefaultTexture);
    const float infinity = std::numeric_limits<float>::infinity();
    for (ReflectionProbeSlot& slot : m_DefaultBlock.slots)
    {
        slot.boxCentre = Vector3f(0, 0, 0);
        // An infinite box stands for a reflection without bounds; its boxProjection of 0 keeps it
        // out of the box arithmetic in SelectReflectionProbes.
        slot.boxExtents = Vector3f(infinity, infinity, infinity);
        slot.textureID = GpuIDOrBlackCube(defaultTexture);
        slot.hdrDecode = GetTextureHDRDecode(defaultTexture, m_DefaultIntensity);
        slot.probePosition = Vector3f(0, 0, 0);
        slot.boxProjection = 0.0f;
    }
    // Both slots hold the same default, so the weight makes no difference until a probe replaces
    // one of them.
    m_DefaultBlock.blendWeight = 0.0f;

    for (ReflectionProbeInfo* probe : m_Probes)
    {
        if (probe->type != kProbeTypeCube)
        {
            // Planar probes get no entry, so an entry index is not a position in m_Probes: cube,
            // planar, cube yields 0, -1, 1.
            probe->entryIndex = -1;
            continue;
        }
        const int32_t index = static_cast<int32_t>(m_CubeEntries.size());
        // Both arrays grow together and before the update, since UpdateProbeEntry ignores an index
        // beyond the end and selection uses one index for both.
        m_CubeBounds.push_back(AABB());
        m_CubeEntries.push_back(CubeProbeEntry());
        UpdateProbeEntry(*probe, index);
    }
}

void ReflectionProbeManager::UpdateProbeEntry(ReflectionProbeInfo& probe, int32_t index)
{
    if (index < 0 || static_cast<size_t>(index) >= m_CubeEntries.size())
        return;
    probe.entryIndex = index;
    // An unset or unresolvable texture ends up as null, so the entry samples the black cube with
    // the decode values of kind 0.
    const Texture* texture = ProbeResolveTexture(GetProbeTexture(probe));
    m_CubeBounds[static_cast<size_t>(index)] = AABB(GetProbeBoxCentre(probe), GetProbeBoxExtents(probe));
    CubeProbeEntry& entry = m_CubeEntries[static_cast<size_t>(index)];
    entry.textureID = GpuIDOrBlackCube(texture);
    entry.hdrDecode = GetTextureHDRDecode(texture, probe.intensity);
    entry.position = ProbePosition(probe);
    entry.boxProjection = probe.boxProjection ? 1.0f : 0.0f;
    entry.importance = probe.importance;
}

// On true, forcedIndex is set and the bounds are untouched; on false, forcedIndex is -1 and an
// anchor, if given, has moved the bounds.
bool ReflectionProbeManager::ResolveProbeAnchor(const Transform* anchor, AABB& bounds, int32_t& forcedIndex,
                                                int32_t& forcedImportance) const
{
    forcedIndex = -1;
    forcedImportance = -1;
    if (anchor == nullptr)
        return false;
    const Kestrum::GameObject* gameObject = anchor->GetGameObjectPtr();
    const int32_t anchorObject = gameObject != nullptr ? GetInstanceIDOf(gameObject) : 0;
    // A cube probe on the anchor's game object is forced.
    for (const ReflectionProbeInfo* probe : m_Probes)
    {
        // The zero check keeps an anchor without a game object from matching probes whose
        // gameObject is still 0. The index check skips probes added since the last rebuild. The
        // first match in list order wins.
        if (anchorObject != 0 && probe->gameObject == anchorObject && probe->type == kProbeTypeCube &&
            probe->entryIndex != -1)
        {
            forcedIndex = probe->entryIndex;
            forcedImportance = probe->importance;
            return true;
        }
    }
    // Only the centre moves; the object keeps its own size, so overlap volumes are measured as if
    // it stood at the anchor.
    bounds.m_Center = anchor->GetPosition();
    return false;
}

void ReflectionProbeManager::GetRendererReflectionProbesAt(const AABB& bounds, const Transform* anchor, int32_t usage,
                                                           ReflectionProbeBlock& out) const
{
    AABB resolved = bounds;
    int32_t forcedIndex = -1;
    int32_t forcedImportance = -1;
    // The importance is only read together with a valid forced index, so this value does not
    // affect the normal search.
    if (!ResolveProbeAnchor(anchor, resolved, forcedIndex, forcedImportance))
        forcedImportance = 1;
    SelectReflectionProbes(resolved, forcedIndex, forcedImportance, usage, out);
}

void ReflectionProbeManager::FillSlot(ReflectionProbeSlot& slot, const ProbeCandidate& candidate) const
{
    const AABB& box = m_CubeBounds[static_cast<size_t>(candidate.cubeIndex)];
    const CubeProbeEntry& entry = m_CubeEntries[static_cast<size_t>(candidate.cubeIndex)];
    slot.boxCentre = box.m_Center;
    slot.boxExtents = box.m_Extent;
    slot.textureID = entry.textureID;
    slot.hdrDecode = entry.hdrDecode;
    slot.probePosition = entry.position;
    slot.boxProjection = entry.boxProjection;
}

void ReflectionProbeManager::SelectReflectionProbes(const AABB& bounds, int32_t forcedIndex, int32_t forcedImportance,
                                                    int32_t usage, ReflectionProbeBlock& out) const
{
    // Starting from the default covers the early returns as well as a second slot that finds no
    // candidate.
    out = m_DefaultBlock;
    if (m_CubeEntries.empty())
        return;
    dynamic_array<ProbeCandidate> candidates(MemoryLabel::TempAlloc);
    if (forcedIndex >= 0 && static_cast<size_t>(forcedIndex) < m_CubeEntries.size())
    {
        // A forced probe is taken even when its box misses the object and the overlap is -1; the
        // single usage set below gives it weight 1 without using that overlap.
        candidates.push_back(ProbeCandidate{
            forcedIndex, BoxOverlapVolume(bounds, m_CubeBounds[static_cast<size_t>(forcedIndex)]), forcedImportance});
        usage = kUsageSingle;
    }
    else
    {
        candidates.reserve(m_CubeEntries.size());
        for (size_t i = 0; i < m_CubeBounds.size(); ++i)
        {
            const float overlap = BoxOverlapVolume(bounds, m_CubeBounds[i]);
            // Negative means no overlap; touching boxes come back as 1e-5 and stay in.
            if (overlap >= 0.0f)
                candidates.push_back(ProbeCandidate{static_cast<int64_t>(i), overlap, m_CubeEntries[i].importance});
        }
    }
    if (candidates.empty())
        return;
    const Vector3f centre = bounds.m_Center;
    std::sort(candidates.begin(), candidates.end(), [&](const ProbeCandidate& a, const ProbeCandidate& b) {
        return CompareProbeCandidates(a, b, centre, m_CubeBounds);
    });
    // With one candidate the second slot keeps the default reflection, which is what usage 2
    // blends towards.
    for (size_t i = 0; i < 2; ++i)
        if (i < candidates.size())
            FillSlot(out.slots[i], candidates[i]);
    out.blendWeight = usage == kUsageSingle
                          ? 1.0f
                          : ComputeProbeBlendWeight(candidates.data(), candidates.size(), bounds, m_CubeBounds, usage);
    // Enlarges each box used for projection until it also contains the object, so no part of the
    // bounds lies outside it. Along one axis, a probe at -5..5 and an object at 4..7 give -5..7:
    // centre 1, extent 6. This changes only the output slots, so the stored bounds stay as the
    // probe set them.
    for (size_t i = 0; i < 2; ++i)
    {
        ReflectionProbeSlot& slot = out.slots[i];
        // Also needed for the default slot: enclosing an infinite box would compute its centre
        // from minus and plus infinity, which is not a number.
        if (slot.boxProjection > 0.0f)
        {
            const AABB enclosing = EnclosingBox(AABB(slot.boxCentre, slot.boxExtents), bounds);
            slot.boxCentre = enclosing.m_Center;
            slot.boxExtents = enclosing.m_Extent;
        }
    }
}

void GetObjectReflectionProbes(const BaseRenderer& renderer, const AABB& bounds, const ReflectionProbeBlock& fallback,
                               ReflectionProbeBlock& out)
{
    const ReflectionProbeManager* manager = GetReflectionProbeManager();
    // A usage of zero or below opts the renderer out of probes, and the caller's block is passed
    // on unchanged.
    if (manager == nullptr || renderer.GetReflectionProbeUsage() <= 0)
    {
        out = fallback;
        return;
    }
    manager->GetRendererReflectionProbesAt(bounds, renderer.GetProbeAnchor().Deref(),
                                           renderer.GetReflectionProbeUsage(), out);
}

ReflectionProbeManager* GetReflectionProbeManager()
{
    return s_ProbeManager;
}

namespace
{
void ReleaseProbeRenderStatesOnSceneChange(int32_t, int32_t)
{
    // The pooled work textures are deleted too, so they do not carry over into the next scene.
    if (s_ProbeManager != nullptr)
        ReleaseProbeRenderStates(*s_ProbeManager, true);
}
}

void CreateReflectionProbeManager()
{
    // Repeated calls keep the existing manager and do not register the callbacks a second time.
    if (s_ProbeManager != nullptr)
        return;
    s_ProbeManager = KS_NEW(ReflectionProbeManager, MemoryLabel::Default)();
    GetEngineCallbackRegistry().activeSceneChanged.Register(&ReleaseProbeRenderStatesOnSceneChange);
    SetRealtimeProbeRenderCountFunction(&GetRealtimeProbeRenderCount);
}

void DestroyReflectionProbeManager()
{
    if (s_ProbeManager == nullptr)
        return;
    // Both hooks come out before the manager is deleted, so a scene change cannot reach it through
    // the callback while it is being torn down.
    SetRealtimeProbeRenderCountFunction(nullptr);
    GetEngineCallbackRegistry().activeSceneChanged.Unregister(&ReleaseProbeRenderStatesOnSceneChange);
    KS_DELETE(s_ProbeManager, MemoryLabel::Default);
    s_ProbeManager = nullptr;
}
