#pragma once

#include <cstdint>
#include <string>

// What the graphics device can do, filled by the back end when it creates its context and read
// instead of asking the driver. What is built so far is the colour-space capability.
struct GraphicsCapabilities
{
    // Everything off until a back end says otherwise.
    GraphicsCapabilities();

    // The device renders in linear space with sRGB conversions; the project's linear colour space
    // takes effect only when set.
    bool supportsLinearRendering;
    // Why the player cannot run on this GPU; empty when it can. A back end that finds a required
    // feature missing says so here.
    const char* unsupportedGPUText;

    // What the driver calls itself.
    std::string rendererString;
    std::string vendorString;
    std::string versionString;
    // Shader model times ten (30 for model 3.0).
    int32_t shaderCaps;
    bool hasRenderToTexture;
    // The largest render texture side; 0 until a back end says.
    int32_t maxRenderTextureSize;
    // Above 0 when render textures can serve image effects.
    int32_t renderTextureLevel;
    bool hasComputeShaders;
    // Per render texture format (0 to 21): whether the device can render into it.
    static constexpr int kRenderTextureFormatCount = 22;
    bool supportsRenderTextureFormat[kRenderTextureFormatCount];
};

// The unsupported-GPU text of the process-wide record ("" when the GPU is supported).
const char* GetUnsupportedGPUText();

// The process-wide record.
GraphicsCapabilities& GetGraphicsCaps();
