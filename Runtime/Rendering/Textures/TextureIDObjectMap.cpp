/*
 * Holds one ordered map from device texture id to texture object behind a file-level pointer. The
 * pointer is null before Initialize and after Cleanup, and Insert, Erase and Find test it first.
 */
#include "Runtime/Rendering/Textures/TextureIDObjectMap.h"

#include "Runtime/CoreServices/Containers/LabelledAllocator.h"
#include "Runtime/CoreServices/Memory/MemoryMacros.h"

#include <functional>
#include <map>

namespace
{
typedef std::map<uint32_t, Texture*, std::less<uint32_t>,
                 stl_allocator<std::pair<const uint32_t, Texture*>, MemoryLabel::Texture>>
    IDObjectMap;

IDObjectMap* s_Map = nullptr;
}

void TextureIDObjectMap::Initialize()
{
    // A repeated call keeps the existing map and its entries.
    if (s_Map == nullptr)
        s_Map = KS_NEW(IDObjectMap, MemoryLabel::Texture)();
}

void TextureIDObjectMap::Cleanup()
{
    // Deletes the map only; the textures it points to are not owned by it.
    KS_DELETE(s_Map, MemoryLabel::Texture);
    s_Map = nullptr;
}

void TextureIDObjectMap::Insert(TextureID texture, Texture* object)
{
    if (s_Map != nullptr)
        s_Map->emplace(texture.value, object);
}

bool TextureIDObjectMap::Erase(TextureID texture)
{
    return s_Map != nullptr && s_Map->erase(texture.value) != 0;
}

Texture* TextureIDObjectMap::Find(TextureID texture)
{
    if (s_Map == nullptr)
        return nullptr;
    const auto found = s_Map->find(texture.value);
    return found != s_Map->end() ? found->second : nullptr;
}
