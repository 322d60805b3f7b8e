#pragma once

#include "ScriptAPI/Screen/SystemInfo.h"
#include "ScriptAPI/Textures/Texture.h"

#include <cstdint>

namespace KestrumEngine
{
// How a render texture's colours are read and written.
enum class RenderTextureReadWrite : int32_t
{
    Default = 0,
    Linear = 1,
    sRGB = 2,
};
CORVANE_DECLARE_ENUM(RenderTextureReadWrite)

// The twin of a texture the engine renders into; temporary ones come from the engine's pool.
class RenderTexture : public Texture
{
    CORVANE_CLASS(RenderTexture, Texture)
    // Depth bits up to 0 give no depth buffer, 1 to 16 a 16-bit one, more a 24-bit one with stencil.
    static RenderTexture* GetTemporary(int32_t width, int32_t height, int32_t depthBuffer, RenderTextureFormat format,
                                       RenderTextureReadWrite readWrite, int32_t antiAliasing);
    // The default read-write mode, without anti-aliasing.
    static RenderTexture* GetTemporary(int32_t width, int32_t height, int32_t depthBuffer, RenderTextureFormat format);
    // A texture the pool did not hand out is logged and kept.
    static void ReleaseTemporary(RenderTexture* texture);

    int32_t get_width() { return Internal_GetWidth(this); }
    int32_t get_height() { return Internal_GetHeight(this); }
    static int32_t Internal_GetWidth(RenderTexture* texture);
    static int32_t Internal_GetHeight(RenderTexture* texture);
    RenderTextureFormat get_format();
    // The render target from now on; null leaves none active.
    static void set_active(RenderTexture* texture);
};
}
