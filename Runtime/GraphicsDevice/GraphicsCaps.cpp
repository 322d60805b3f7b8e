#include "Runtime/GraphicsDevice/GraphicsCaps.h"

GraphicsCapabilities::GraphicsCapabilities() : supportsLinearRendering(false), unsupportedGPUText("") {}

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
