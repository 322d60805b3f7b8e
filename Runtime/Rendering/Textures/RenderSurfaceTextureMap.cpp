/*
 * Keeps one heap-allocated hash map from surface address to texture behind static functions. Until
 * Initialize has run, and again after Cleanup, Set, Erase and Get quietly do nothing. The map
 * stores bare pointers and owns neither side, so an entry has to be erased before its surface is
 * destroyed, or a new surface at the same address would find the old texture.
 */
#include "Runtime/Rendering/Textures/RenderSurfaceTextureMap.h"

#include "Runtime/CoreServices/Containers/LabelledAllocator.h"
#include "Runtime/CoreServices/Memory/MemoryMacros.h"

#include <sparsehash/dense_hash_map>

#include <cstdint>
#include <functional>

namespace
{
// Surface handles are aligned records, so these two addresses never name one.
RenderSurfaceBase* const kEmptySurfaceKey = reinterpret_cast<RenderSurfaceBase*>(intptr_t(-1));
RenderSurfaceBase* const kDeletedSurfaceKey = reinterpret_cast<RenderSurfaceBase*>(intptr_t(-2));

typedef google::dense_hash_map<RenderSurfaceBase*, RenderTexture*, std::hash<RenderSurfaceBase*>,
                               std::equal_to<RenderSurfaceBase*>,
                               stl_allocator<std::pair<RenderSurfaceBase* const, RenderTexture*>, MemoryLabel::STL>>
    SurfaceOwners;

SurfaceOwners* s_SurfaceOwners = nullptr;

bool IsReservedSurfaceKey(const RenderSurfaceBase* surface)
{
    return surface == kEmptySurfaceKey || surface == kDeletedSurfaceKey;
}
}

void RenderSurfaceTextureMap::Set(RenderSurfaceBase* surface, RenderTexture* texture)
{
    // The two reserved addresses are turned away because dense_hash_map marks empty and deleted
    // buckets with them.
    if (s_SurfaceOwners == nullptr || surface == nullptr || IsReservedSurfaceKey(surface))
        return;
    (*s_SurfaceOwners)[surface] = texture;
}

bool RenderSurfaceTextureMap::Erase(RenderSurfaceBase* surface)
{
    if (s_SurfaceOwners == nullptr || surface == nullptr || IsReservedSurfaceKey(surface))
        return false;
    return s_SurfaceOwners->erase(surface) != 0;
}

RenderTexture* RenderSurfaceTextureMap::Get(const RenderSurfaceBase* surface)
{
    if (s_SurfaceOwners == nullptr || surface == nullptr || IsReservedSurfaceKey(surface))
        return nullptr;
    const auto found = s_SurfaceOwners->find(const_cast<RenderSurfaceBase*>(surface));
    return found != s_SurfaceOwners->end() ? found->second : nullptr;
}

void RenderSurfaceTextureMap::Initialize()
{
    // A repeated call keeps the map and its entries.
    if (s_SurfaceOwners != nullptr)
        return;
    s_SurfaceOwners = KS_NEW(SurfaceOwners, MemoryLabel::GfxDevice)();
    // dense_hash_map needs its empty key before any insertion or lookup, and its deleted key
    // before the first erase.
    s_SurfaceOwners->set_empty_key(kEmptySurfaceKey);
    s_SurfaceOwners->set_deleted_key(kDeletedSurfaceKey);
}

void RenderSurfaceTextureMap::Cleanup()
{
    KS_DELETE(s_SurfaceOwners, MemoryLabel::GfxDevice);
    s_SurfaceOwners = nullptr;
}
