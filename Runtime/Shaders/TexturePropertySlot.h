#pragma once

#include "Runtime/GraphicsDevice/BuiltinShaderParams.h"
#include "Runtime/GraphicsDevice/FastPropertyName.h"

#include <cstddef>
#include <cstdint>

// The value of a texture property in a sheet: the bound texture, what the shader declared for it,
// and where its derived vectors ("_ST", "_TexelSize", "_HDR") live in the same sheet (-1 while
// not created). Starts with the layout of a texture-environment value, so readers of the bound
// texture treat both alike.
struct TexturePropertySlot
{
    int32_t textureID = 0;
    // 0 none, 1 1D, 2 2D, 3 3D, 4 cube map, 5 any.
    int32_t dimension = 0;
    int32_t declaredDimension = 5;
    // Property name of the built-in texture to fall back to; -1 none.
    int32_t defaultTextureName = -1;
    int32_t scaleOffsetOffset = -1;
    int32_t texelSizeOffset = -1;
    int32_t hdrDecodeOffset = -1;

    // Stores the texture; a declared dimension other than "any" that differs from the texture's
    // logs an error naming the property, and the texture stays assigned.
    void SetTexture(int32_t newTextureID, int32_t newDimension, FastPropertyName name);
};

static_assert(sizeof(TexturePropertySlot) == 28);
static_assert(offsetof(TexturePropertySlot, textureID) == offsetof(BuiltinTexEnvValue, textureID) &&
              offsetof(TexturePropertySlot, dimension) == offsetof(BuiltinTexEnvValue, dimension) &&
              offsetof(TexturePropertySlot, declaredDimension) == offsetof(BuiltinTexEnvValue, declaredDimension) &&
              offsetof(TexturePropertySlot, defaultTextureName) == offsetof(BuiltinTexEnvValue, defaultTextureName));

// "NONE", "1D", "2D", "3D", "cubemap", "any"; "" outside that range.
const char* GetTextureDimensionName(int32_t dimension);
