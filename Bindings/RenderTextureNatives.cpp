#include "Bindings/NativeFamilies.h"
#include "Runtime/Rendering/Textures/RenderTexture.h"
#include "Runtime/Rendering/Textures/TempRenderTexturePool.h"
#include "Runtime/Scripting/InternalCalls/InternalCallConventions.h"
#include "Runtime/Scripting/Objects/ScriptingObjectWrapper.h"

// The natives of the script API's render textures and their temporary pool.
namespace
{
// Script code asks for depth in bits: none, up to 16 bits, or a depth buffer with stencil.
int32_t TemporaryDepthKind(int32_t depthBits)
{
    if (depthBits <= 0)
        return kRTDepthNone;
    return depthBits <= 16 ? kRTDepth16 : kRTDepth24;
}

ScriptingObjectPtr RenderTexture_GetTemporary(int32_t width, int32_t height, int32_t depthBits, int32_t format,
                                              int32_t readWrite, int32_t antiAliasing)
{
    RenderTexture* texture = GetTempRenderTexturePool().GetTemporary(width, height, TemporaryDepthKind(depthBits),
                                                                     format, 0, readWrite, antiAliasing);
    return texture != nullptr ? GetScriptingWrapper(texture) : nullptr;
}

void RenderTexture_ReleaseTemporary(ScriptingObjectPtr texture)
{
    GetTempRenderTexturePool().ReleaseTemporary(static_cast<RenderTexture*>(ScriptingObjectGetCachedPtr(texture)));
}

int32_t RenderTexture_Internal_GetWidth(ScriptingObjectPtr texture)
{
    return RequireNativeObject<RenderTexture>(texture)->GetDataWidth();
}

int32_t RenderTexture_Internal_GetHeight(ScriptingObjectPtr texture)
{
    return RequireNativeObject<RenderTexture>(texture)->GetDataHeight();
}

int32_t RenderTexture_get_format(ScriptingObjectPtr self)
{
    return RequireNativeObject<RenderTexture>(self)->GetColorFormat();
}

void RenderTexture_set_active(ScriptingObjectPtr texture)
{
    RenderTexture::SetActive(static_cast<RenderTexture*>(ScriptingObjectGetCachedPtr(texture)), 0, -1, 0);
}

#define NATIVE(type, name)                                                                                             \
    {                                                                                                                  \
        "KestrumEngine." #type "::" #name, reinterpret_cast<const void*>(&type##_##name)                               \
    }
const InternalCallEntry kRenderTextureNatives[] = {
    NATIVE(RenderTexture, GetTemporary),      NATIVE(RenderTexture, ReleaseTemporary),
    NATIVE(RenderTexture, Internal_GetWidth), NATIVE(RenderTexture, Internal_GetHeight),
    NATIVE(RenderTexture, get_format),        NATIVE(RenderTexture, set_active),
};
#undef NATIVE
}

InternalCallFamily GetRenderTextureNatives()
{
    return MakeInternalCallFamily(kRenderTextureNatives);
}
