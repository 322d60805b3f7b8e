/*
 * Keeps one texture object per screen whose pixels belong to another surface. The getter makes it
 * on first use and returns the same object afterwards. A new one is 0 by 0 until SetSize is
 * called.
 */
#include "Runtime/Player/LowerResBlitTexture.h"

#include "Runtime/CoreServices/Memory/MemoryMacros.h"
#include "Runtime/GraphicsDevice/GfxDevice.h"
#include "Runtime/Settings/ScreenManager.h"

namespace
{
// Hidden in the hierarchy and the inspector, never saved, not unloaded with unused assets.
constexpr int32_t kBlitTextureHideFlags = 61;
constexpr int32_t kAwakeFromLoadDefault = 4;
}

LowerResBlitTexture::LowerResBlitTexture(MemoryLabel label, ObjectCreationMode mode) : Texture(label, mode) {}

void LowerResBlitTexture::CleanupBeforeDelete()
{
    // The device can be null here, in which case only the base clean-up runs.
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

LowerResBlitTexture* GetLowerResBlitTexture(ScreenManager& screen)
{
    // The cast checks no type, so the screen may only ever adopt a LowerResBlitTexture.
    if (Object* texture = screen.GetBlitTexture())
        return static_cast<LowerResBlitTexture*>(texture);
    auto* texture = KS_NEW(LowerResBlitTexture, MemoryLabel::BaseObject)(MemoryLabel::BaseObject, kCreateObjectDefault);
    Object::RegisterWithNewInstanceID(texture);
    texture->Reset();
    texture->AwakeFromLoad(kAwakeFromLoadDefault);
    texture->SetHideFlags(kBlitTextureHideFlags);
    // Adopting comes last, so the screen receives a registered, awakened and hidden texture.
    screen.AdoptBlitTexture(texture);
    return texture;
}
