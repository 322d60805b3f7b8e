/*
 * Builds the clip mask through a per-pixel callback and remembers it by instance ID, so a texture
 * destroyed elsewhere is noticed at the next request.
 */
#include "Runtime/IMGUI/GUIClipMask.h"

#include "Runtime/ObjectModel/Objects/Object.h"
#include "Runtime/Rendering/Textures/BuiltinTextures.h"
#include "Runtime/Rendering/Textures/Texture2D.h"

namespace
{
constexpr int32_t kClipMaskSize = 16;
constexpr int32_t kClipMaskColorSpaceLinear = 0;
constexpr int32_t kClipMaskPointFilter = 0;
constexpr int32_t kClipMaskClampWrap = 1;

// Instance ID of the mask; 0 until it is made.
int32_t s_GUIClipMaskTexture = 0;

void ClipMaskPixel(Texture2D&, uint8_t* pixel, int32_t x, int32_t y, int32_t width, int32_t height)
{
    // At 16 x 16, coordinates 1 to 14 are opaque and 0 and 15 are transparent.
    const bool border = x == 0 || y == 0 || x == width - 1 || y == height - 1;
    *pixel = border ? 0 : 255;
}
}

Texture2D* GetGUIClipMaskTexture()
{
    if (auto* texture = static_cast<Texture2D*>(InstanceIDToObject(s_GUIClipMaskTexture)))
        return texture;
    Texture2D* texture = CreateBuiltinTexture2D("KestrumGUIClip", kClipMaskSize, kClipMaskSize, kTexFormatAlpha8,
                                                &ClipMaskPixel, kClipMaskColorSpaceLinear, false);
    if (texture != nullptr)
    {
        // Point filtering keeps the edge hard; clamping repeats the transparent border for
        // coordinates beyond the mask.
        texture->SetFilterMode(kClipMaskPointFilter);
        texture->SetWrapMode(kClipMaskClampWrap);
    }
    // A failed creation stores 0, so the next request tries again.
    s_GUIClipMaskTexture = texture != nullptr ? texture->GetInstanceID() : 0;
    return texture;
}
