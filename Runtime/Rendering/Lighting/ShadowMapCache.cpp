/*
 * Keeps shadow map records in a map keyed by light instance ID; the member functions forward to
 * the free functions, which look up, insert and, on clearing, give the textures back to the
 * temporary pool.
 */
#include "Runtime/Rendering/Lighting/ShadowMapCache.h"

#include "Runtime/CoreServices/Memory/MemoryMacros.h"
#include "Runtime/Rendering/Textures/TempRenderTexturePool.h"

ShadowMapRecord* ShadowMapCache::Find(int32_t lightInstanceID)
{
    return FindCachedShadowMap(*this, lightInstanceID);
}

void ShadowMapCache::Store(const ShadowMapRecord& record, int32_t lightInstanceID)
{
    AddCachedShadowMap(*this, record, lightInstanceID);
}

ShadowMapCache* CreateShadowMapCache()
{
    return KS_NEW(ShadowMapCache, MemoryLabel::Shadow)();
}

void DestroyShadowMapCache(ShadowMapCache* cache)
{
    KS_DELETE(cache, MemoryLabel::Shadow);
}

ShadowMapRecord* FindCachedShadowMap(ShadowMapCache& cache, int32_t lightInstanceID)
{
    // Map nodes do not move, so a returned pointer stays good while records of other lights are
    // added.
    const auto found = cache.GetRecords().find(lightInstanceID);
    return found != cache.GetRecords().end() ? &found->second : nullptr;
}

void AddCachedShadowMap(ShadowMapCache& cache, const ShadowMapRecord& record, int32_t lightInstanceID)
{
    cache.GetRecords().emplace(lightInstanceID, record);
}

void ClearShadowMapCache(ShadowMapCache& cache)
{
    ShadowMapCache::Records& records = cache.GetRecords();
    for (auto& [lightInstanceID, record] : records)
    {
        if (record.shadowMap != nullptr)
            GetTempRenderTexturePool().ReleaseTemporary(record.shadowMap);
    }
    // Emptied only after the loop, since the records hold the cache's only pointers to the
    // textures.
    records.clear();
}
