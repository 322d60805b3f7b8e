#include "Runtime/GraphicsDevice/GraphicsCaps.h"

GraphicsCapabilities::GraphicsCapabilities()
    : supportsLinearRendering(false),
      unsupportedGPUText(""),
      shaderCaps(0),
      hasRenderToTexture(false),
      maxRenderTextureSize(0),
      renderTextureLevel(0),
      hasComputeShaders(false),
      supportsRenderTextureFormat{}
{
}

GraphicsCapabilities& GetGraphicsCaps()
{
    static GraphicsCapabilities caps;
    return caps;
}

const char* GetUnsupportedGPUText()
{
    const char* text = GetGraphicsCaps().unsupportedGPUText;
    return text != nullptr ? text : "";
}
