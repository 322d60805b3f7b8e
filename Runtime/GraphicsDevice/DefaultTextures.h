#pragma once

#include "Runtime/GraphicsDevice/BuiltinShaderParams.h"
#include "Runtime/GraphicsDevice/GfxDeviceTypes.h"

#include <cstdint>

// Texture dimensions as shaders and texture properties name them; 5 accepts any.
enum TextureDimension : int32_t
{
    kTexDimNone = 0,
    kTexDim2D = 2,
    kTexDim3D = 3,
    kTexDimCube = 4,
    kTexDimAny = 5,
    kTexDimCount = 6,
};

// The engine's default texture of each dimension: what a texture property without a texture of
// its own samples. The texture-environment record of a dimension holds the texture id set for it
// (0 until the built-in textures are made). A dimension outside 0 to 5 gives the record of none.
const BuiltinTexEnvValue& GetDefaultTextureEnv(int32_t dimension);
TextureID GetDefaultTextureID(int32_t dimension);
// Called when the built-in texture of the dimension is created (and with 0 when it goes).
void SetDefaultTextureID(int32_t dimension, TextureID texture);
// The binding of a texture record for a program stage; a record without a texture binds the
// engine's default texture of its dimension.
GfxTextureBinding MakeTextureBinding(const BuiltinTexEnvValue& record, int32_t bindingIndex, int32_t samplerData);
