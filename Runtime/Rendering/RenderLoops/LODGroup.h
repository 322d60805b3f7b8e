#pragma once

#include "Runtime/CoreServices/Containers/dynamic_array.h"

#include <cstdint>

class Renderer;

// What the LOD manager and the renderers read of a LOD group: its record index in the manager,
// the renderers of each of its LODs (by instance ID) and the renderers it caches for quick access.
// The LOD group component fills it.
class LODGroup
{
public:
    static constexpr int kMaximumLODLevels = 8;

    LODGroup();

    void SetLODGroupIndex(uint16_t index) { m_LODGroupIndex = index; }
    uint16_t GetLODGroupIndex() const { return m_LODGroupIndex; }
    // LOD level 0 to 7; others are refused.
    void AddRendererToLOD(int level, int32_t rendererInstanceID);
    void AddCachedRenderer(Renderer* renderer) { m_CachedRenderers.push_back(renderer); }
    const dynamic_array<Renderer*>& GetCachedRenderers() const { return m_CachedRenderers; }

    // Bit i set when LOD i lists the renderer; the group's record index.
    void GetRendererLODInfo(const Renderer& renderer, uint16_t& outGroupIndex, uint32_t& outLODMask) const;
    // Takes the first entry for the renderer out, the last entry moving into its place.
    void RemoveCachedRenderer(const Renderer* renderer);

private:
    uint16_t m_LODGroupIndex;
    dynamic_array<int32_t> m_LODRenderers[kMaximumLODLevels];
    dynamic_array<Renderer*> m_CachedRenderers;
};
