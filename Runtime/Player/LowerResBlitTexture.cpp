#include "Runtime/Player/LowerResBlitTexture.h"

#include "Runtime/GraphicsDevice/GfxDevice.h"

LowerResBlitTexture::LowerResBlitTexture(MemoryLabel label, ObjectCreationMode mode) : Texture(label, mode) {}

void LowerResBlitTexture::CleanupBeforeDelete()
{
    if (GfxDevice* device = GetGfxDevice())
        device->UnregisterNativeTexture(GetBaseTextureID());
    Texture::CleanupBeforeDelete();
}

void LowerResBlitTexture::SetSize(int32_t width, int32_t height, float texelSizeX, float texelSizeY)
{
    m_Width = width;
    m_Height = height;
    SetTexelSize(texelSizeX, texelSizeY);
}
