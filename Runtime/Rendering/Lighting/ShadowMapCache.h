#pragma once

#include "Runtime/CoreServices/Containers/LabelledAllocator.h"
#include "Runtime/Rendering/Shadows/ShadowMapRecord.h"

#include <cstdint>
#include <functional>
#include <map>

// A camera's shadow maps of the current render, by light instance ID, so that a light's shadow map
// is rendered once however many passes need it. Clearing hands every cached shadow map back to the
// temporary render-texture pool. Main thread only.
class ShadowMapCache
{
public:
    typedef std::map<int32_t, ShadowMapRecord, std::less<int32_t>,
                     stl_allocator<std::pair<const int32_t, ShadowMapRecord>, MemoryLabel::Shadow>>
        Records;

    // The names the render loops use for FindCachedShadowMap and AddCachedShadowMap.
    ShadowMapRecord* Find(int32_t lightInstanceID);
    void Store(const ShadowMapRecord& record, int32_t lightInstanceID);

    const Records& GetRecords() const { return m_Records; }
    Records& GetRecords() { return m_Records; }

private:
    Records m_Records;
};

ShadowMapCache* CreateShadowMapCache();
// Frees the records and the cache; their shadow maps are not released.
void DestroyShadowMapCache(ShadowMapCache* cache);
// The record kept inside the cache (valid until the next clear), or null.
ShadowMapRecord* FindCachedShadowMap(ShadowMapCache& cache, int32_t lightInstanceID);
// Keeps a copy; a light already cached keeps its first record and the copy is dropped (the caller
// still owns the new record's shadow map).
void AddCachedShadowMap(ShadowMapCache& cache, const ShadowMapRecord& record, int32_t lightInstanceID);
// Releases each cached shadow map to the pool once, then empties the cache.
void ClearShadowMapCache(ShadowMapCache& cache);
