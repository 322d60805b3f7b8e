#include "Runtime/GraphicsDevice/GraphicsCaps.h"

GraphicsCapabilities::GraphicsCapabilities() : supportsLinearRendering(false) {}

GraphicsCapabilities& GetGraphicsCaps()
{
    static GraphicsCapabilities caps;
    return caps;
}
