#pragma once

#include "Runtime/Shaders/FastPropertyName.h"

// The shader properties every canvas sub-batch sets.
struct CanvasShaderProperties
{
    FastPropertyName mainTexture;
    FastPropertyName mainTextureTexelSize;
    FastPropertyName textureSampleAdd;
    FastPropertyName useClipRect;
    FastPropertyName clipRect;
};

// Registered once; the names resolve when the property-name registry starts.
const CanvasShaderProperties& GetCanvasShaderProperties();
