#include "Runtime/CoreServices/Logging/LogSink.h"
#include "Runtime/GraphicsDevice/DeviceEventCallbacks.h"
#include "Runtime/Rendering/Textures/RenderTexture.h"
#include "Runtime/Rendering/Textures/Texture.h"

namespace
{
// What the engine makes again once a device's context has been recreated: every live render
// texture (after the back buffer is bound), not the shaders (an error says so), then the pixels of
// every loaded texture.
void ReloadGfxResources()
{
    RenderTexture::SetActive(nullptr);
    for (ListNode<RenderTexture>& node : GetRenderTextureList())
    {
        RenderTexture* texture = node.GetData();
        if (!texture->IsCreated())
            continue;
        texture->Release();
        texture->Create();
    }
    ErrorString("Cannot reload shaders on this platform");
    ReloadAllTextures(false, true, false);
}

// Registered before main (the layers are linked whole), so a device restored at any time reloads.
[[maybe_unused]] const bool s_ReloadRegistered = GetDeviceEventCallbacks().deviceRestored.Register(&ReloadGfxResources);
}
