/*
 * Rebuilds a device's resources by the caller's flag bits: created render textures are released
 * and made again, textures are reloaded, and a shader request only logs an error.
 */
#include "Runtime/CoreServices/Logging/LogSink.h"
#include "Runtime/GraphicsDevice/GfxDevice.h"
#include "Runtime/Rendering/Textures/RenderTexture.h"
#include "Runtime/Rendering/Textures/Texture.h"

void GfxDevice::ReloadGfxResources(uint32_t flags)
{
    if ((flags & kReloadRenderTextures) != 0)
    {
        // No render texture is left active while the loop releases them.
        RenderTexture::SetActive(nullptr);
        for (ListNode<RenderTexture>& node : GetRenderTextureList())
        {
            RenderTexture* texture = node.GetData();
            // A texture not created yet stays so, since Create below would allocate it.
            if (!texture->IsCreated())
                continue;
            texture->Release();
            texture->Create();
        }
    }
    if ((flags & kReloadShaders) != 0)
        ErrorString("Cannot reload shaders on this platform");
    if ((flags & kReloadTextures) != 0)
        ReloadAllTextures(false, true, false);
}
