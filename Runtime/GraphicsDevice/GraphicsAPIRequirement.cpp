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
    if (rendererType == kGfxRendererOpenGLES20 || rendererType == kGfxRendererOpenGLES3x)
    {
        switch (esLevel)
        {
        case 3:
        case 4:
            if (version <= 30)
                return Format(
                    "OpenGL ES 3.1 is required. Your GPU (%s) or OpenGL ES drivers only supports OpenGL %i.%i", gpu,
                    glMajorVersion, glMinorVersion);
            break;
        case 1:
            if (version <= 19)
                return Format(
                    "OpenGL ES 2.0 is required. Your GPU (%s) or OpenGL ES drivers only supports OpenGL %i.%i", gpu,
                    glMajorVersion, glMinorVersion);
            break;
        case 2:
            if (version == 0)
                return Format("Your GPU (%s) or driver doesn't support OpenGL ES 3", gpu);
            if (version <= 29)
                return Format(
                    "OpenGL ES 3.0 is required. Your GPU (%s) or OpenGL ES drivers only supports OpenGL %i.%i", gpu,
                    glMajorVersion, glMinorVersion);
            break;
        default: break;
        }
        return std::string();
    }
    if (rendererType == kGfxRendererOpenGLESHigh && version <= 31)
        return Format("OpenGL 3.2 is required. Your GPU (%s) or OpenGL drivers only supports OpenGL %i.%i", gpu,
                      glMajorVersion, glMinorVersion);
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
