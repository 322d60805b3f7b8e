/*
 * Creates the engine textures that GI output is written to. Both public functions get a zeroed
 * RGBA texture from ProduceTexture, set its format and colour space, and apply it last so that the
 * apply sees the finished settings and pixels. The caller receives a plain pointer, or null on
 * failure.
 */
#include "Runtime/GI/Enlighten/GITextures.h"

#include "Runtime/GraphicsDevice/Formats/TextureFormat.h"
#include "Runtime/ObjectModel/Objects/ClassRegistry.h"
#include "Runtime/ObjectModel/Objects/DestroyObjects.h"
#include "Runtime/Rendering/Textures/Cubemap.h"
#include "Runtime/Rendering/Textures/SharedTextureData.h"
#include "Runtime/Rendering/Textures/Texture2D.h"

#include <cstring>

namespace
{
constexpr int32_t kGITextureHideFlags = 61;
constexpr int32_t kTrilinearFilter = 2;

// Produced, hidden and given storage; null (nothing left behind) when the storage cannot be made.
template<typename TextureKind>
TextureKind* ProduceTexture(int32_t width, int32_t height, uint32_t options, int32_t imageCount)
{
    // The cast relies on the registry producing the class whose ID it is given, so TextureKind
    // must match its kClassID.
    auto* texture = static_cast<TextureKind*>(
        ClassRegistry::Produce(TextureKind::kClassID, 0, MemoryLabel::BaseObject, kCreateObjectDefault));
    if (texture == nullptr)
        return nullptr;
    texture->Reset();
    texture->SetHideFlags(kGITextureHideFlags);
    SharedTextureData* record =
        texture->InitTextureStorage(width, height, kTexFormatRGBA32, options, imageCount, -1, nullptr)
            ? texture->GetWritableTextureData()
            : nullptr;
    // Catches both a failed storage call and a record without pixels, which the clear below could
    // not write to.
    if (record == nullptr || !record->HasPixels())
    {
        // The object already exists at this point, so returning without destroying it would leave
        // a hidden texture behind.
        DestroyObjectHighLevel(texture);
        return nullptr;
    }
    std::memset(record->GetPixels(), 0, record->GetPixelBytes());
    return texture;
}
}

Texture2D* CreateGITexture(int32_t width, int32_t height, GITextureType type, const char* name)
{
    Texture2D* texture = ProduceTexture<Texture2D>(width, height, 0, 1);
    if (texture == nullptr)
        return nullptr;
    texture->SetName(name);
    // Any type other than irradiance gets the directionality settings.
    bool irradiance = type == kGITextureIrradiance;
    texture->SetLightmapFormat(irradiance ? 2 : 0);
    texture->SetStoredColorSpaceNoApply(irradiance ? 0 : 1);
    texture->ApplyWithoutMipMaps();
    return texture;
}

Cubemap* CreateGICubemap(int32_t size, bool mipMaps)
{
    // The same flag chooses the storage here and the apply call below; the two must agree.
    Cubemap* cube = ProduceTexture<Cubemap>(size, size, mipMaps ? static_cast<uint32_t>(kTextureOptionMipChain) : 0u,
                                            Cubemap::kFaceCount);
    if (cube == nullptr)
        return nullptr;
    cube->SetName("Kestrum GI cubemap");
    cube->SetLightmapFormat(2);
    cube->SetStoredColorSpaceNoApply(0);
    cube->GetSettings().m_FilterMode = kTrilinearFilter;
    if (mipMaps)
        cube->ApplyWithMipMaps();
    else
        cube->ApplyWithoutMipMaps();
    return cube;
}
