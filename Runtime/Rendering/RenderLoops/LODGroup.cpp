/*
 * Keeps which renderers belong to which LOD as lists of instance IDs, and answers membership as a
 * bit mask. The cached renderer pointers are a separate list that the ID lists never consult.
 */
#include "Runtime/Rendering/RenderLoops/LODGroup.h"

#include "Runtime/CoreServices/Logging/LogSink.h"
#include "Runtime/Rendering/Renderer.h"

#include <algorithm>

LODGroup::LODGroup() : m_LODGroupIndex(0), m_CachedRenderers(MemoryLabel::Renderer)
{
    // Array elements get their label here, before anything is added.
    for (dynamic_array<int32_t>& renderers : m_LODRenderers)
        renderers.set_memory_label(MemoryLabel::Renderer);
}

void LODGroup::AddRendererToLOD(int level, int32_t rendererInstanceID)
{
    if (level < 0 || level >= kMaximumLODLevels)
    {
        ErrorStringF("LOD level %d is outside 0..%d", level, kMaximumLODLevels - 1);
        return;
    }
    m_LODRenderers[level].push_back(rendererInstanceID);
}

void LODGroup::GetRendererLODInfo(const Renderer& renderer, uint16_t& outGroupIndex, uint32_t& outLODMask) const
{
    const int32_t id = renderer.GetInstanceID();
    outLODMask = 0;
    for (int level = 0; level < kMaximumLODLevels; ++level)
    {
        const dynamic_array<int32_t>& renderers = m_LODRenderers[level];
        // A renderer in LODs 0 and 2 gets mask 5; a repeated ID changes nothing.
        if (std::find(renderers.begin(), renderers.end(), id) != renderers.end())
            outLODMask |= 1u << level;
    }
    outGroupIndex = m_LODGroupIndex;
}

void LODGroup::RemoveCachedRenderer(const Renderer* renderer)
{
    for (size_t i = 0; i < m_CachedRenderers.size(); ++i)
    {
        if (m_CachedRenderers[i] == renderer)
        {
            // Constant-time removal that gives up the order; a second entry for the same renderer
            // stays.
            m_CachedRenderers[i] = m_CachedRenderers.back();
            m_CachedRenderers.resize_uninitialized(m_CachedRenderers.size() - 1);
            return;
        }
    }
}
