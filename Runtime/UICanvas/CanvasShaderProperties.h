#pragma once

#include "Runtime/GraphicsDevice/FastPropertyName.h"

// The shader properties the canvas module sets: those of every sub-batch, and the global depth
// comparison of the UI shaders.
struct CanvasShaderProperties
{
    FastPropertyName mainTexture;
    FastPropertyName mainTextureTexelSize;
    FastPropertyName textureSampleAdd;
    FastPropertyName useClipRect;
    FastPropertyName clipRect;
    FastPropertyName guiZTestMode;
};

// Registered once; the names resolve when the property-name registry starts.
const CanvasShaderProperties& GetCanvasShaderProperties();
