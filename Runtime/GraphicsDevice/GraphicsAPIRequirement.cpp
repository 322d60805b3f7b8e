// Whether the context is recent enough for the renderer, and which rendering paths it allows.
#include "Runtime/CoreServices/Logging/Format.h"
#include "Runtime/GraphicsDevice/GfxDeviceCreation.h"
#include "Runtime/GraphicsDevice/GraphicsCaps.h"

namespace
{
constexpr int32_t kPrePassCapabilityLevel = 30;
constexpr int32_t kPrePassMinimumMemoryMB = 450;
// Half-float ARGB: the light buffer of the pre-pass.
constexpr int kHalfFloatRenderTextureFormat = 2;
}

std::string GraphicsCapabilities::CheckAPIRequirement(int32_t rendererType) const
{
    const int32_t version = glMajorVersion * 10 + glMinorVersion;
    const char* gpu = rendererString.c_str();
    auto tooOld = [&](const char* required, const char* drivers) {
        return Format("%s is required. Your GPU (%s) or %s drivers only supports OpenGL %i.%i", required, gpu, drivers,
                      glMajorVersion, glMinorVersion);
    };
    if (rendererType == kGfxRendererOpenGLES20 || rendererType == kGfxRendererOpenGLES3x)
    {
        if ((esLevel == 3 || esLevel == 4) && version <= 30)
            return tooOld("OpenGL ES 3.1", "OpenGL ES");
        if (esLevel == 1 && version <= 19)
            return tooOld("OpenGL ES 2.0", "OpenGL ES");
        if (esLevel == 2 && version == 0)
            return Format("Your GPU (%s) or driver doesn't support OpenGL ES 3", gpu);
        if (esLevel == 2 && version <= 29)
            return tooOld("OpenGL ES 3.0", "OpenGL ES");
        return std::string();
    }
    if (rendererType == kGfxRendererOpenGLESHigh && version <= 31)
        return tooOld("OpenGL 3.2", "OpenGL");
    return std::string();
}

void GraphicsCapabilities::ComputeRenderingPathSupport(int32_t physicalMemoryMB)
{
    // The pre-pass renders depth and normals into textures, keeps a stencil mask and gathers
    // light into a half-float buffer.
    const bool hasPrePassFeatures = hasRenderToTexture && hasDepthRenderTextures && hasStencil &&
                                    supportsRenderTextureFormat[kHalfFloatRenderTextureFormat];
    const bool enoughMemory = physicalMemoryMB == 0 || physicalMemoryMB >= kPrePassMinimumMemoryMB;
    hasPrePassRenderLoop = capabilityLevel >= kPrePassCapabilityLevel && hasPrePassFeatures && enoughMemory;
    hasDeferredShading = false;
}
