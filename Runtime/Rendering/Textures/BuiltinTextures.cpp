#include "Runtime/Rendering/Textures/BuiltinTextures.h"

#include "Runtime/ObjectModel/Objects/ClassRegistry.h"
#include "Runtime/ObjectModel/Objects/DestroyObjects.h"
#include "Runtime/ObjectModel/Objects/Object.h"
#include "Runtime/Rendering/Images/Image.h"
#include "Runtime/Rendering/Textures/Texture2D.h"

#include <cstring>

namespace
{
// Hidden everywhere and never saved or unloaded with the scene.
constexpr int32_t kBuiltinTextureHideFlags = 61;
constexpr int32_t kColorSpaceGamma = 1;

// Instance ID of the white texture; 0 until it is made.
int32_t s_WhiteTexture = 0;

void WhitePixel(Texture2D&, uint8_t* pixel, int32_t, int32_t, int32_t, int32_t)
{
    std::memset(pixel, 255, 4);
}
}

Texture2D* CreateBuiltinTexture2D(const char* name, int32_t width, int32_t height, TextureFormat format,
                                  BuiltinPixelGenerator generator, int32_t colorSpace, bool mipMaps)
{
    auto* texture = static_cast<Texture2D*>(
        ClassRegistry::Produce(Texture2D::kClassID, 0, MemoryLabel::BaseObject, kCreateObjectDefault));
    if (texture == nullptr)
        return nullptr;
    texture->Reset();
    texture->SetHideFlags(kBuiltinTextureHideFlags);
    const uint32_t options = mipMaps ? static_cast<uint32_t>(kTextureOptionMipChain) : 0u;
    ImageReference image;
    if (!texture->InitTextureStorage(width, height, format, options, 1, -1, nullptr) ||
        !texture->GetImageReference(image, 0, 0))
    {
        DestroyObjectHighLevel(texture);
        return nullptr;
    }
    texture->SetStoredColorSpaceNoApply(colorSpace);
    texture->SetName(name);
    texture->GetSettings().m_Aniso = 0;
    const int32_t bytesPerPixel = GetBytesPerPixel(format);
    for (int32_t y = 0; y < height; ++y)
    {
        uint8_t* pixel = image.GetRowPtr(y);
        for (int32_t x = 0; x < width; ++x, pixel += bytesPerPixel)
            generator(*texture, pixel, x, y, width, height);
    }
    if (mipMaps)
        texture->ApplyWithMipMaps();
    else
        texture->ApplyWithoutMipMaps();
    return texture;
}

Texture2D* GetWhiteTexture()
{
    if (auto* texture = static_cast<Texture2D*>(InstanceIDToObject(s_WhiteTexture)))
        return texture;
    Texture2D* texture =
        CreateBuiltinTexture2D("KestrumWhite", 4, 4, kTexFormatRGBA32, &WhitePixel, kColorSpaceGamma, false);
    s_WhiteTexture = texture != nullptr ? texture->GetInstanceID() : 0;
    return texture;
}
