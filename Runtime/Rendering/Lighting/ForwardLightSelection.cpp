/*
 * Picks the lights of one object and appends them to a byte buffer as a header followed by light
 * pointers, add lights before vertex lights. One walk over the importance-ordered entries finds a
 * main light if none is set yet, fills the per-pixel and vertex slots, and folds leftover lights
 * into the spherical harmonics. The pointers are written only after that walk, and the two fades
 * are worked out last, because they need the final list positions. Probe light is added at the
 * very end, on top of the folded lights. Vertex-lit objects skip all this and get a plain pointer
 * list.
 */
#include "Runtime/Rendering/Lighting/ForwardLightSelection.h"

#include "Runtime/CoreServices/Math/Color.h"
#include "Runtime/CoreServices/Math/Vector3.h"
#include "Runtime/ObjectModel/GameObjects/Transform.h"
#include "Runtime/Rendering/BaseRenderer.h"
#include "Runtime/Rendering/Culling/ForwardLights.h"
#include "Runtime/Rendering/Culling/VisibleNode.h"
#include "Runtime/Rendering/Lighting/ActiveLights.h"
#include "Runtime/Rendering/Lighting/LightmapSettings.h"
#include "Runtime/Rendering/Lighting/SharedLightData.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace
{
constexpr int32_t kSelectDirectional = 1;
constexpr int32_t kSelectImportant = 1;
constexpr int32_t kSelectNotImportant = 2;
constexpr int32_t kSelectBakeNone = 0;
constexpr int32_t kSelectBakeRealtimeOnly = 1;
// Cap for normally lit objects; further point and spot lights go to the spherical harmonics.
// Vertex-lit objects use the cap of eight below.
constexpr int32_t kSelectMaxVertexLights = 4;
constexpr int32_t kSelectMaxVertexLitLights = 8;
// Fades apply only while the scores on both sides of a light differ by less than this.
constexpr float kSelectClassGap = 1000.0f;

// The block grows at the buffer's end: the header first, then one pointer per placed light.
class SelectionBlockWriter
{
public:
    // Keeps an offset instead of a pointer, since the buffer may move as it grows and may already
    // hold earlier blocks.
    SelectionBlockWriter(dynamic_array<uint8_t>& data) : m_Data(data), m_Offset(data.size())
    {
        m_Data.resize_uninitialized(m_Offset + sizeof(ForwardLightsBlock));
        ForwardLightsBlock& block = Block();
        // The resize leaves the new bytes uninitialized, so the header fields have to be set here
        // before anything reads them.
        block.sh.SetZero();
        block.mainLight = nullptr;
        block.addLightCount = 0;
        block.vertexLightCount = 0;
        block.lastAddLightFade = 1.0f;
        block.lastVertexLightFade = 1.0f;
    }

    // Computed anew on each call; a reference kept across an append may dangle once the buffer
    // reallocates.
    ForwardLightsBlock& Block() { return *reinterpret_cast<ForwardLightsBlock*>(m_Data.data() + m_Offset); }
    const ActiveLight** Lights()
    {
        return reinterpret_cast<const ActiveLight**>(m_Data.data() + m_Offset + sizeof(ForwardLightsBlock));
    }
    // Relies on the header counts, which the append, insert and drop methods leave untouched; the
    // caller updates them.
    size_t LightCount() { return static_cast<size_t>(Block().addLightCount + Block().vertexLightCount); }

    void AppendPointer(const ActiveLight* light)
    {
        const size_t needed = m_Data.size() + sizeof(const ActiveLight*);
        // Grows by doubling to keep repeated appends cheap: at capacity 64 with 72 bytes needed,
        // it reserves 128.
        if (needed > m_Data.capacity())
            m_Data.reserve(std::max(m_Data.capacity() * 2, needed));
        m_Data.resize_uninitialized(needed);
        std::memcpy(m_Data.data() + needed - sizeof(const ActiveLight*), &light, sizeof(light));
    }
    // Inserts a pointer at the position among the placed lights, shifting the later ones up.
    void InsertPointer(size_t position, const ActiveLight* light)
    {
        // Taken before the append, so it counts the old pointers only. The caller must raise the
        // matching header count after the insert, not before.
        const size_t count = LightCount();
        AppendPointer(light);
        const ActiveLight** lights = Lights();
        // The ranges overlap, hence memmove. With 3 lights and position 1, slots 1 and 2 move to 2
        // and 3, the latter being the slot just appended.
        std::memmove(lights + position + 1, lights + position, (count - position) * sizeof(const ActiveLight*));
        lights[position] = light;
    }
    void DropLastPointer() { m_Data.resize_uninitialized(m_Data.size() - sizeof(const ActiveLight*)); }

private:
    dynamic_array<uint8_t>& m_Data;
    size_t m_Offset;
};

Vector3f SelectionLightForward(const SharedLightData& light)
{
    // The third matrix column is the light's local z axis in world space.
    const Matrix4x4f& m = light.GetLocalToWorld();
    return Vector3f(m.Get(0, 2), m.Get(1, 2), m.Get(2, 2));
}

// Where a score lies between its neighbours, 0 at the lower and about 1 at the upper. Scores 10,
// 4, 2 give (4 - 2) / 8.001, about 0.25. The small addend avoids dividing by zero when all three
// are equal, which yields 0.
float SelectionFade(float before, float at, float after)
{
    const float gap = before - after;
    return std::clamp((at - after) / (gap + 0.001f), 0.0f, 1.0f);
}
}

void AddLightToSH(const VisibleNode& node, const SharedLightData& light, ForwardLightsBlock& block, float weight)
{
    const ColorRGBAf& premultiplied = light.GetFinalColor();
    Vector3f direction;
    float scale = weight;
    if (light.m_Type == kSelectDirectional)
    {
        // Points towards the light, matching the direction built for the other types below.
        direction = -SelectionLightForward(light);
    }
    else
    {
        const Vector3f v = light.m_WorldPosition - node.worldAABB.m_Center;
        const float distanceSquared = SqrMagnitude(v);
        const float length = std::sqrt(distanceSquared);
        // A light at the bounds' centre has no usable direction; zero avoids dividing by a
        // vanishing length.
        direction = length > 1e-5f ? v / length : Vector3f(0, 0, 0);
        const float rangeSquared = light.m_Range * light.m_Range;
        const float extentsSquared = SqrMagnitude(node.worldAABB.m_Extent);
        // The larger of distance and extent is used, so a light inside a big object is not counted
        // at full strength. Range 10 and distance 5 with a small object give 1 / (1 + 0.25 * 25),
        // about 0.14.
        float attenuation = 1.0f / (1.0f + (25.0f / rangeSquared) * std::max(distanceSquared, extentsSquared));
        // An object larger than the light's reach takes only the reached share.
        if (extentsSquared > rangeSquared)
            attenuation *= rangeSquared / extentsSquared;
        scale *= attenuation;
    }
    const ColorRGBAf color(premultiplied.r * scale, premultiplied.g * scale, premultiplied.b * scale,
                           premultiplied.a * scale);
    block.sh.AddDirectionalLight(direction, color);
}

bool RendererUsesLightProbes(const BaseRenderer& renderer, bool probesTetrahedralized, bool probesPresent)
{
    const int32_t usage = renderer.GetLightProbeUsage();
    const bool probes = (usage == 1 && probesTetrahedralized) || (usage == 2 && probesPresent);
    // Indices 0xFFFE and 0xFFFF both count as having no lightmap.
    return probes && renderer.GetLightmapIndex() > 0xFFFD && renderer.GetRealtimeLightmapIndex() > 0xFFFD;
}

bool GetRendererProbeSH(BaseRenderer& renderer, const Vector3f& position, SphericalHarmonicsL2& result)
{
    const LightmapSettings* settings = GetLightmapSettingsIfAny();
    const int32_t usage = renderer.GetLightProbeUsage();
    if (usage == 2)
    {
        if (settings == nullptr)
            return false;
        // For usage 2 the hint field holds the probe's index itself, not a starting point for a
        // search.
        return settings->GetLightProbeSH(static_cast<uint32_t>(renderer.GetLightProbeTetrahedronHint()), result);
    }
    if (usage != 1)
        return false;
    Vector3f at = position;
    if (const Transform* anchor = renderer.GetProbeAnchor().Deref())
        at = anchor->GetPosition();
    // The hint goes in as the last known tetrahedron and is stored back after the lookup, so this
    // call modifies the renderer.
    int32_t hint = renderer.GetLightProbeTetrahedronHint();
    if (settings != nullptr)
        settings->GetInterpolatedLightProbe(at, hint, result);
    else
        result.SetZero();
    renderer.SetLightProbeTetrahedronHint(hint);
    return true;
}

void GetObjectAmbientSH(const VisibleNode& node, const SphericalHarmonicsL2& ambient, bool useProbes,
                        SphericalHarmonicsL2& result)
{
    if (useProbes && node.renderer != nullptr && GetRendererProbeSH(*node.renderer, node.worldAABB.m_Center, result))
        return;
    result = ambient;
}

void SelectForwardLightsForObject(dynamic_array<uint8_t>& lightData, const ForwardLightPair* entries,
                                  int32_t entryCount, const ActiveLights& activeLights, const VisibleNode& node,
                                  const ForwardLightFlags& settings)
{
    BaseRenderer* renderer = node.renderer;
    // The mask keeps the shift below 32. A node without a renderer is treated as layer 0.
    const uint32_t layerBit = renderer != nullptr ? 1u << (static_cast<uint32_t>(renderer->GetLayer()) & 31u) : 1u;
    const bool usesProbes =
        renderer != nullptr &&
        RendererUsesLightProbes(*renderer, (settings.flags & ForwardLightFlags::kProbesTetrahedralized) != 0,
                                (settings.flags & ForwardLightFlags::kProbesPresent) != 0);
    const bool vertexLit = (settings.flags & ForwardLightFlags::kVertexLit) != 0;
    const bool lightmapped = (settings.flags & ForwardLightFlags::kLightmapped) != 0;
    const bool noAddPass = (settings.flags & ForwardLightFlags::kNoAddPass) != 0;
    const ActiveLight* all = activeLights.lights.data();

    // Lights kept only for fading do not reach a lit object's passes.
    dynamic_array<ForwardLightPair> filtered(MemoryLabel::TempAlloc);
    // Positions recorded later index this list, which is not the entries array once filtering has
    // replaced it.
    const ForwardLightPair* list = entries;
    int32_t count = entryCount;
    if (!vertexLit && node.offScreenLightReached != 0 && entryCount > 0)
    {
        filtered.reserve(static_cast<size_t>(entryCount));
        for (int32_t j = 0; j < entryCount; ++j)
            if (!all[entries[j].lightIndex].offScreen)
                filtered.push_back(entries[j]);
        list = filtered.data();
        count = static_cast<int32_t>(filtered.size());
    }

    // The header is written even when no light is left, so each call appends exactly one block.
    SelectionBlockWriter writer(lightData);
    if (vertexLit)
    {
        // The block keeps a null main light, zero harmonics and fades of 1; only the first eight
        // entries are used.
        const int32_t n = std::min(entryCount, kSelectMaxVertexLitLights);
        for (int32_t j = 0; j < n; ++j)
            writer.AppendPointer(&all[entries[j].lightIndex]);
        writer.Block().vertexLightCount = n;
        return;
    }

    const ActiveLight* mainLight = nullptr;
    // Light 0 is tried without consulting the object's entries, hence the layer test of its own.
    if (activeLights.hasMainDirectionalLight && !activeLights.lights.empty())
    {
        const ActiveLight& candidate = all[0];
        if ((static_cast<uint32_t>(candidate.cullingMask) & layerBit) != 0 && !candidate.hasCookie &&
            !(usesProbes && candidate.bakeState == kSelectBakeRealtimeOnly))
            mainLight = &candidate;
    }
    // With probes the harmonics stay zero for now and the probe is added at the end; otherwise the
    // ambient would be counted as well.
    if (!usesProbes)
        writer.Block().sh = settings.ambientSH;

    // Add and vertex lights are written in separate passes below, in list order.
    dynamic_array<const ActiveLight*> addLights(MemoryLabel::TempAlloc);
    dynamic_array<const ActiveLight*> vertexLights(MemoryLabel::TempAlloc);
    // Where each vertex light stands in the list, for its fade.
    dynamic_array<int32_t> vertexPositions(MemoryLabel::TempAlloc);
    addLights.reserve(static_cast<size_t>(count));
    vertexLights.reserve(kSelectMaxVertexLights + 1);
    vertexPositions.reserve(kSelectMaxVertexLights + 1);
    int32_t lastAutoPixel = -1;
    for (int32_t j = 0; j < count; ++j)
    {
        const int32_t index = list[j].lightIndex;
        const ActiveLight& light = all[index];
        const int32_t mode = light.renderMode;
        // Keeps a light of bake state 0 from being promoted to main light in this loop for a
        // lightmapped object; it may still become an add light.
        const bool excluded = lightmapped && light.bakeState == kSelectBakeNone;
        if (!excluded && index == 0 && mainLight != nullptr)
            continue;
        if (mainLight == nullptr && mode != kSelectNotImportant && light.lightType == kSelectDirectional &&
            !light.hasCookie && !excluded)
        {
            mainLight = &light;
            continue;
        }
        bool perPixel;
        if (mode == kSelectImportant)
            perPixel = !noAddPass;
        else if (mode == kSelectNotImportant)
            perPixel = false;
        else
            perPixel = static_cast<int32_t>(addLights.size()) < settings.pixelLightCount && !noAddPass;
        if (perPixel)
        {
            addLights.push_back(&light);
            // Set only when an automatic light fills the limit exactly. If important lights fill
            // it, this stays -1 and no add light fades.
            if (mode != kSelectImportant && mode != kSelectNotImportant &&
                static_cast<int32_t>(addLights.size()) == settings.pixelLightCount)
                lastAutoPixel = j;
            continue;
        }
        // On lightmapped objects, lights that miss the per-pixel set are dropped, neither vertex
        // lit nor folded.
        if (lightmapped)
            continue;
        if (light.lightType == kSelectDirectional || vertexLights.size() >= kSelectMaxVertexLights)
            AddLightToSH(node, *light.lightData, writer.Block(), 1.0f);
        else
        {
            vertexLights.push_back(&light);
            vertexPositions.push_back(j);
        }
    }

    for (const ActiveLight* light : addLights)
        writer.AppendPointer(light);
    for (const ActiveLight* light : vertexLights)
        writer.AppendPointer(light);
    // Fetched only after the appends, which may have moved the buffer.
    ForwardLightsBlock* block = &writer.Block();
    block->mainLight = mainLight;
    block->addLightCount = static_cast<int32_t>(addLights.size());
    block->vertexLightCount = static_cast<int32_t>(vertexLights.size());
    bool droppedVertexLight = false;

    // The last automatic per-pixel light fades into a vertex light as its score nears the next.
    const int32_t k = lastAutoPixel;
    // The fade needs a neighbour on both sides, so the first and last entries are left at 1.
    if (k >= 1 && k < count - 1)
    {
        const float gap = list[k - 1].importance - list[k + 1].importance;
        if (gap < kSelectClassGap)
        {
            const float f = SelectionFade(list[k - 1].importance, list[k].importance, list[k + 1].importance);
            block->lastAddLightFade = f;
            const ActiveLight& light = all[list[k].lightIndex];
            if (!lightmapped)
            {
                if (light.lightType == kSelectDirectional)
                {
                    // The harmonics take the share the add pass loses: scores 9, 4, 1 give a fade
                    // near 0.375 and a weight near 0.625.
                    AddLightToSH(node, *light.lightData, *block, 1.0f - f);
                }
                else
                {
                    if (block->vertexLightCount == kSelectMaxVertexLights)
                    {
                        // Vertex lights stand last in the block, so this removes the least
                        // important of them to make room.
                        writer.DropLastPointer();
                        --block->vertexLightCount;
                        droppedVertexLight = true;
                    }
                    // This slot is the first vertex position, so the light now appears in both
                    // groups.
                    writer.InsertPointer(static_cast<size_t>(block->addLightCount), &light);
                    // The insert may have reallocated the buffer, leaving the old pointer stale.
                    block = &writer.Block();
                    ++block->vertexLightCount;
                }
            }
        }
    }

    // The last vertex light fades as its score nears the next light's, read at its own place in
    // the list: counting placed lights instead would take the main light and lights folded into
    // the SH as list entries, and fade out a last light with no light after it.
    const size_t ownVertexLights = vertexPositions.size() - (droppedVertexLight ? 1 : 0);
    if (block->vertexLightCount >= 1)
        block->lastVertexLightFade = 1.0f;
    if (ownVertexLights >= 1)
    {
        const int32_t p = vertexPositions[ownVertexLights - 1];
        if (p >= 1 && p < count - 1 && list[p - 1].importance - list[p + 1].importance < kSelectClassGap)
            block->lastVertexLightFade =
                SelectionFade(list[p - 1].importance, list[p].importance, list[p + 1].importance);
    }

    if (usesProbes)
    {
        SphericalHarmonicsL2 probe;
        // If the lookup fails, only the folded lights remain in the harmonics.
        if (GetRendererProbeSH(*renderer, node.worldAABB.m_Center, probe))
            block->sh.AddWeighted(probe, 1.0f);
    }
}

void InstallForwardLightSelection()
{
    SetForwardLightsForObjectsFunction(&SelectForwardLightsForObject);
}

void RemoveForwardLightSelection()
{
    SetForwardLightsForObjectsFunction(nullptr);
}
