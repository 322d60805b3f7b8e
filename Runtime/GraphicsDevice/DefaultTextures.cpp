/*
 * Resolves which texture a shader property samples when it has none of its own, from a static
 * table with one record per dimension. A dimension outside the table reads the record of none, and
 * setting a texture for one is ignored.
 */
#include "Runtime/GraphicsDevice/DefaultTextures.h"

namespace
{
BuiltinTexEnvValue s_DefaultTextures[kTexDimCount] = {
    {0, kTexDimNone, kTexDimAny, -1}, {0, 1, kTexDimAny, -1},           {0, kTexDim2D, kTexDimAny, -1},
    {0, kTexDim3D, kTexDimAny, -1},   {0, kTexDimCube, kTexDimAny, -1}, {0, kTexDimAny, kTexDimAny, -1},
};

bool IsKnownDimension(int32_t dimension)
{
    return dimension >= 0 && dimension < kTexDimCount;
}
}

const BuiltinTexEnvValue& GetDefaultTextureEnv(int32_t dimension)
{
    return s_DefaultTextures[IsKnownDimension(dimension) ? dimension : kTexDimNone];
}

TextureID GetDefaultTextureID(int32_t dimension)
{
    return TextureID{GetDefaultTextureEnv(dimension).textureID};
}

void SetDefaultTextureID(int32_t dimension, TextureID texture)
{
    if (IsKnownDimension(dimension))
        s_DefaultTextures[dimension].textureID = texture.value;
}

GfxTextureBinding MakeTextureBinding(const BuiltinTexEnvValue& record, int32_t bindingIndex, int32_t samplerData)
{
    GfxTextureBinding binding;
    binding.bindingIndex = bindingIndex;
    binding.samplerData = samplerData;
    // A record {0, 2, 5, -1} takes the id currently set for kTexDim2D; one whose textureID is 7
    // binds 7 whatever its dimension.
    binding.texture = record.textureID != 0 ? TextureID{record.textureID}
                                            : GetDefaultTextureID(static_cast<int32_t>(record.dimension));
    return binding;
}
